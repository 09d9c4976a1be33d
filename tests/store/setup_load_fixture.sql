-- On top of task_digest_fixture.sql: the pack "starter" loaded twice by me into the team's project,
-- the earlier load undone; the live load holds the project and two tasks whose texts keep a
-- placeholder (keys t10 and t2).
INSERT INTO setup_packs (id, code, follows_pack_id) VALUES ('55000000-0000-0000-0000-000000000001', 'starter', NULL);
INSERT INTO setup_pack_versions (pack_id, version, title) VALUES ('55000000-0000-0000-0000-000000000001', 1, 'Starter');
INSERT INTO setup_loads (id, account_id, pack_id, version, workspace_id, project_id, consent_note, loaded_at, announced_at, undone_at, builtin) VALUES
  ('56000000-0000-0000-0000-000000000001', 'a5000000-0000-0000-0000-000000000001', '55000000-0000-0000-0000-000000000001', 1, 'e5000000-0000-0000-0000-000000000002', 'b5000000-0000-0000-0000-000000000001', 'ok', '2026-02-01 00:00+00', NULL, NULL, false),
  ('56000000-0000-0000-0000-000000000002', 'a5000000-0000-0000-0000-000000000001', '55000000-0000-0000-0000-000000000001', 1, 'e5000000-0000-0000-0000-000000000002', 'b5000000-0000-0000-0000-000000000001', 'ok', '2026-01-15 00:00+00', NULL, '2026-01-20 00:00+00', false);
INSERT INTO setup_load_items (load_id, kind, item_id, local_key) VALUES
  ('56000000-0000-0000-0000-000000000001', 'project', 'b5000000-0000-0000-0000-000000000001', 'p1'),
  ('56000000-0000-0000-0000-000000000001', 'task', 'f5000000-0000-0000-0000-000000000007', 't10'),
  ('56000000-0000-0000-0000-000000000001', 'task', 'f5000000-0000-0000-0000-000000000005', 't2');
UPDATE tasks SET title='call {{client}}' WHERE id IN ('f5000000-0000-0000-0000-000000000007','f5000000-0000-0000-0000-000000000005');
UPDATE projects SET description='for {{team}}' WHERE id='b5000000-0000-0000-0000-000000000001';
