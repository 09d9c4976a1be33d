-- On top of sharing_fixture.sql: private items of every kind with list entries and the people tied
-- to them, for the sharing maps' routine, goal and document entries.
-- RP: the member's private routine, filed in the private category; the lister writes it, the reader and the removed member read it
-- (by their entries); the lister and the admin are assigned to it; its step SP, created by the admin,
-- is assigned to the reader; the lister recorded a verdict on it, the viewer paused it.
-- GP: the admin's private goal; the reader reads it, the viewer writes it (by their entries).
-- TQ: the admin's private task outside projects; the reader writes it; the member and the viewer
-- are assigned to the open task TA.
-- DQ: the member's private document on RP and GP; the lister reads it. DR: the reader's document on
-- the open routine RT1, the open goal G2 and the private category CP.
INSERT INTO routines (id, workspace_id, category_id, name, private, created_by) VALUES
  ('d3000000-0000-0000-0000-000000000002', 'e3000000-0000-0000-0000-000000000001', 'c3000000-0000-0000-0000-000000000001', 'private routine', true, 'a3000000-0000-0000-0000-000000000003');
INSERT INTO routine_tasks (id, routine_id, workspace_id, name, created_by) VALUES
  ('d3000000-0000-0000-0000-000000000012', 'd3000000-0000-0000-0000-000000000002', 'e3000000-0000-0000-0000-000000000001', 'private step', 'a3000000-0000-0000-0000-000000000002');
INSERT INTO routine_assignees (routine_id, account_id) VALUES
  ('d3000000-0000-0000-0000-000000000002', 'a3000000-0000-0000-0000-000000000005'),
  ('d3000000-0000-0000-0000-000000000002', 'a3000000-0000-0000-0000-000000000002');
INSERT INTO routine_task_assignees (routine_task_id, account_id) VALUES
  ('d3000000-0000-0000-0000-000000000012', 'a3000000-0000-0000-0000-000000000006');
INSERT INTO routine_task_completions (id, routine_task_id, workspace_id, completed_on, status, recorded_by,
    timezone_at_recording, date_source, withdrawn, revision, round) VALUES
  (gen_random_uuid(), 'd3000000-0000-0000-0000-000000000012', 'e3000000-0000-0000-0000-000000000001', '2026-02-01', 'done',
   'a3000000-0000-0000-0000-000000000005', 'UTC', 'device', false, 1, 1);
INSERT INTO routine_pauses (id, routine_id, workspace_id, started_on, ends_on, created_by) VALUES
  (gen_random_uuid(), 'd3000000-0000-0000-0000-000000000002', 'e3000000-0000-0000-0000-000000000001', '2026-02-01', '2026-02-07',
   'a3000000-0000-0000-0000-000000000004');

INSERT INTO goals (id, workspace_id, category_id, title, private, created_by) VALUES
  ('93000000-0000-0000-0000-000000000003', 'e3000000-0000-0000-0000-000000000001', NULL, 'private goal', true, 'a3000000-0000-0000-0000-000000000002');

INSERT INTO tasks (id, workspace_id, project_id, category_id, title, private, created_by) VALUES
  ('f3000000-0000-0000-0000-00000000000a', 'e3000000-0000-0000-0000-000000000001', NULL, NULL, 'admin''s private task', true, 'a3000000-0000-0000-0000-000000000002');
INSERT INTO task_assignees (task_id, account_id) VALUES
  ('f3000000-0000-0000-0000-000000000006', 'a3000000-0000-0000-0000-000000000003'),
  ('f3000000-0000-0000-0000-000000000006', 'a3000000-0000-0000-0000-000000000004');

INSERT INTO documents (id, workspace_id, created_by, title, private) VALUES
  ('83000000-0000-0000-0000-000000000009', 'e3000000-0000-0000-0000-000000000001', 'a3000000-0000-0000-0000-000000000003', 'member''s private', true),
  ('83000000-0000-0000-0000-00000000000a', 'e3000000-0000-0000-0000-000000000001', 'a3000000-0000-0000-0000-000000000006', 'reader''s on three', false);
INSERT INTO document_links (id, document_id, workspace_id, routine_id, goal_id, category_id) VALUES
  (gen_random_uuid(), '83000000-0000-0000-0000-000000000009', 'e3000000-0000-0000-0000-000000000001', 'd3000000-0000-0000-0000-000000000002', NULL, NULL),
  (gen_random_uuid(), '83000000-0000-0000-0000-000000000009', 'e3000000-0000-0000-0000-000000000001', NULL, '93000000-0000-0000-0000-000000000003', NULL),
  (gen_random_uuid(), '83000000-0000-0000-0000-00000000000a', 'e3000000-0000-0000-0000-000000000001', 'd3000000-0000-0000-0000-000000000001', NULL, NULL),
  (gen_random_uuid(), '83000000-0000-0000-0000-00000000000a', 'e3000000-0000-0000-0000-000000000001', NULL, '93000000-0000-0000-0000-000000000002', NULL),
  (gen_random_uuid(), '83000000-0000-0000-0000-00000000000a', 'e3000000-0000-0000-0000-000000000001', NULL, NULL, 'c3000000-0000-0000-0000-000000000001');

INSERT INTO item_access (task_id, routine_id, goal_id, document_id, account_id, level) VALUES
  (NULL, 'd3000000-0000-0000-0000-000000000002', NULL, NULL, 'a3000000-0000-0000-0000-000000000005', 'write'),
  (NULL, 'd3000000-0000-0000-0000-000000000002', NULL, NULL, 'a3000000-0000-0000-0000-000000000006', 'read'),
  (NULL, 'd3000000-0000-0000-0000-000000000002', NULL, NULL, 'a3000000-0000-0000-0000-000000000007', 'read'),
  (NULL, NULL, '93000000-0000-0000-0000-000000000003', NULL, 'a3000000-0000-0000-0000-000000000006', 'read'),
  (NULL, NULL, '93000000-0000-0000-0000-000000000003', NULL, 'a3000000-0000-0000-0000-000000000004', 'write'),
  ('f3000000-0000-0000-0000-00000000000a', NULL, NULL, NULL, 'a3000000-0000-0000-0000-000000000006', 'write'),
  (NULL, NULL, NULL, '83000000-0000-0000-0000-000000000009', 'a3000000-0000-0000-0000-000000000005', 'read');
-- Entries the rules make redundant: the member reads the open routine, the open goal and the
-- reader's document without them.
INSERT INTO item_access (task_id, routine_id, goal_id, document_id, account_id, level) VALUES
  (NULL, 'd3000000-0000-0000-0000-000000000001', NULL, NULL, 'a3000000-0000-0000-0000-000000000003', 'read'),
  (NULL, NULL, '93000000-0000-0000-0000-000000000002', NULL, 'a3000000-0000-0000-0000-000000000003', 'read'),
  (NULL, NULL, NULL, '83000000-0000-0000-0000-00000000000a', 'a3000000-0000-0000-0000-000000000003', 'read');
-- PT: the admin's project template, listing the member.
INSERT INTO project_templates (id, workspace_id, name, created_by) VALUES
  ('73000000-0000-0000-0000-000000000001', 'e3000000-0000-0000-0000-000000000001', 'template', 'a3000000-0000-0000-0000-000000000002');
INSERT INTO project_template_access (template_id, account_id) VALUES
  ('73000000-0000-0000-0000-000000000001', 'a3000000-0000-0000-0000-000000000003');
