-- Life areas. Ids: accounts a8..., workspaces e8..., areas c8..., projects b8..., tasks f8...,
-- routines d8..., goals 98.... Two workspaces share the name "same", so pages tie across workspaces.
INSERT INTO accounts (id, display_name) VALUES
  ('a8000000-0000-0000-0000-000000000001', 'filer'),
  ('a8000000-0000-0000-0000-000000000002', 'other filer');

INSERT INTO workspaces (id, kind, name, created_by) VALUES
  ('e8000000-0000-0000-0000-000000000001', 'shared', 'same', 'a8000000-0000-0000-0000-000000000001'),
  ('e8000000-0000-0000-0000-000000000002', 'shared', 'same', 'a8000000-0000-0000-0000-000000000001'),
  ('e8000000-0000-0000-0000-000000000003', 'shared', 'apart', 'a8000000-0000-0000-0000-000000000001');

INSERT INTO memberships (id, workspace_id, account_id, role)
  SELECT gen_random_uuid(), w.id, 'a8000000-0000-0000-0000-000000000001', 'owner' FROM workspaces w WHERE w.id::text LIKE 'e8%';
INSERT INTO memberships (id, workspace_id, account_id, role) VALUES
  (gen_random_uuid(), 'e8000000-0000-0000-0000-000000000001', 'a8000000-0000-0000-0000-000000000002', 'member');

-- 01 live, 02 archived: the filer's; 03 the other filer's.
INSERT INTO life_areas (id, account_id, name, archived_at) VALUES
  ('c8000000-0000-0000-0000-000000000001', 'a8000000-0000-0000-0000-000000000001', 'home', NULL),
  ('c8000000-0000-0000-0000-000000000002', 'a8000000-0000-0000-0000-000000000001', 'old', '2026-01-01'),
  ('c8000000-0000-0000-0000-000000000003', 'a8000000-0000-0000-0000-000000000002', 'theirs', NULL);

-- In each workspace: three projects, two routines, two goals and nine tasks, names repeating.
INSERT INTO projects (id, workspace_id, name, status, created_by)
  SELECT ('b8000000-0000-0000-000' || w || '-00000000000' || i)::uuid, ('e8000000-0000-0000-0000-00000000000' || w)::uuid,
         'p' || (i % 2), 'active', 'a8000000-0000-0000-0000-000000000001'
  FROM generate_series(1,3) w, generate_series(1,3) i;
INSERT INTO routines (id, workspace_id, name, created_by)
  SELECT ('d8000000-0000-0000-000' || w || '-00000000000' || i)::uuid, ('e8000000-0000-0000-0000-00000000000' || w)::uuid,
         'r', 'a8000000-0000-0000-0000-000000000001'
  FROM generate_series(1,3) w, generate_series(1,2) i;
INSERT INTO goals (id, workspace_id, title, status, created_by)
  SELECT ('98000000-0000-0000-000' || w || '-00000000000' || i)::uuid, ('e8000000-0000-0000-0000-00000000000' || w)::uuid,
         'g' || i, 'active', 'a8000000-0000-0000-0000-000000000001'
  FROM generate_series(1,3) w, generate_series(1,2) i;
INSERT INTO tasks (id, workspace_id, title, status_meaning, created_by)
  SELECT ('f8000000-0000-0000-000' || w || '-00000000000' || i)::uuid, ('e8000000-0000-0000-0000-00000000000' || w)::uuid,
         't' || (i % 3), 'not_started', 'a8000000-0000-0000-0000-000000000001'
  FROM generate_series(1,3) w, generate_series(1,9) i;
-- Work that never counts: a done task, a completed project, an archived routine, a paused goal.
INSERT INTO tasks (id, workspace_id, title, status_meaning, created_by) VALUES
  ('f8000000-0000-0000-0009-000000000001', 'e8000000-0000-0000-0000-000000000001', 'done', 'done', 'a8000000-0000-0000-0000-000000000001');
INSERT INTO projects (id, workspace_id, name, status, created_by) VALUES
  ('b8000000-0000-0000-0009-000000000001', 'e8000000-0000-0000-0000-000000000001', 'completed', 'completed', 'a8000000-0000-0000-0000-000000000001');
INSERT INTO routines (id, workspace_id, name, created_by, archived_at) VALUES
  ('d8000000-0000-0000-0009-000000000001', 'e8000000-0000-0000-0000-000000000001', 'archived', 'a8000000-0000-0000-0000-000000000001', '2026-01-01');
INSERT INTO goals (id, workspace_id, title, status, created_by) VALUES
  ('98000000-0000-0000-0009-000000000001', 'e8000000-0000-0000-0000-000000000001', 'paused', 'paused', 'a8000000-0000-0000-0000-000000000001');

-- The two workspaces named same are filed in home; apart is not filed.
INSERT INTO life_area_filings (account_id, life_area_id, kind, workspace_id, filed_at) VALUES
  ('a8000000-0000-0000-0000-000000000001', 'c8000000-0000-0000-0000-000000000001', 'workspace', 'e8000000-0000-0000-0000-000000000001', '2026-01-01'),
  ('a8000000-0000-0000-0000-000000000001', 'c8000000-0000-0000-0000-000000000001', 'workspace', 'e8000000-0000-0000-0000-000000000002', '2026-01-01');
