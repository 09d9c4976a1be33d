-- Categories and notes: one shared workspace (owner, member); categories at positions 1 to 5 (an
-- open one, a private one that lists nobody, another open one, an archived open and an archived
-- private one); a project without a category; tasks filed in the open category, in and out of the
-- project; a routine in the open category with one step; notes and a comment on the open task.
INSERT INTO accounts (id, display_name) VALUES
  ('a3000000-0000-0000-0000-000000000001', 'owner'),
  ('a3000000-0000-0000-0000-000000000002', 'member');

INSERT INTO workspaces (id, kind, name, created_by) VALUES
  ('e3000000-0000-0000-0000-000000000001', 'shared', 'team', 'a3000000-0000-0000-0000-000000000001');

INSERT INTO memberships (id, workspace_id, account_id, role) VALUES
  (gen_random_uuid(), 'e3000000-0000-0000-0000-000000000001', 'a3000000-0000-0000-0000-000000000001', 'owner'),
  (gen_random_uuid(), 'e3000000-0000-0000-0000-000000000001', 'a3000000-0000-0000-0000-000000000002', 'member');

INSERT INTO workspace_categories (id, workspace_id, name, position, private, archived_at) VALUES
  ('c3000000-0000-0000-0000-000000000001', 'e3000000-0000-0000-0000-000000000001', 'open', 1, false, NULL),
  ('c3000000-0000-0000-0000-000000000002', 'e3000000-0000-0000-0000-000000000001', 'private', 2, true, NULL),
  ('c3000000-0000-0000-0000-000000000003', 'e3000000-0000-0000-0000-000000000001', 'open too', 3, false, NULL),
  ('c3000000-0000-0000-0000-000000000004', 'e3000000-0000-0000-0000-000000000001', 'archived open', 4, false, '2026-01-01'),
  ('c3000000-0000-0000-0000-000000000005', 'e3000000-0000-0000-0000-000000000001', 'archived private', 5, true, '2026-01-01');

INSERT INTO projects (id, workspace_id, category_id, name, status, created_by) VALUES
  ('b3000000-0000-0000-0000-000000000001', 'e3000000-0000-0000-0000-000000000001', NULL, 'project', 'active',
   'a3000000-0000-0000-0000-000000000001');

INSERT INTO tasks (id, workspace_id, project_id, category_id, title, private, created_by) VALUES
  ('f3000000-0000-0000-0000-000000000001', 'e3000000-0000-0000-0000-000000000001', NULL,
   'c3000000-0000-0000-0000-000000000001', 'filed task', false, 'a3000000-0000-0000-0000-000000000001'),
  ('f3000000-0000-0000-0000-000000000002', 'e3000000-0000-0000-0000-000000000001', 'b3000000-0000-0000-0000-000000000001',
   'c3000000-0000-0000-0000-000000000001', 'filed task in project', false, 'a3000000-0000-0000-0000-000000000001'),
  ('f3000000-0000-0000-0000-000000000003', 'e3000000-0000-0000-0000-000000000001', NULL, NULL, 'private task', true,
   'a3000000-0000-0000-0000-000000000001');

INSERT INTO routines (id, workspace_id, category_id, name, private, created_by) VALUES
  ('d3000000-0000-0000-0000-000000000001', 'e3000000-0000-0000-0000-000000000001', 'c3000000-0000-0000-0000-000000000001',
   'routine', false, 'a3000000-0000-0000-0000-000000000001');
INSERT INTO routine_tasks (id, routine_id, workspace_id, name, created_by) VALUES
  ('d3000000-0000-0000-0000-000000000011', 'd3000000-0000-0000-0000-000000000001', 'e3000000-0000-0000-0000-000000000001',
   'step', 'a3000000-0000-0000-0000-000000000001');

INSERT INTO notes (id, workspace_id, kind, target_kind, visibility, task_id, created_by, pinned_at, archived_at) VALUES
  ('a0b00000-0000-0000-0000-000000000001', 'e3000000-0000-0000-0000-000000000001', 'note', 'task', 'workspace',
   'f3000000-0000-0000-0000-000000000001', 'a3000000-0000-0000-0000-000000000001', '2026-01-01', NULL),
  ('a0b00000-0000-0000-0000-000000000002', 'e3000000-0000-0000-0000-000000000001', 'comment', 'task', 'workspace',
   'f3000000-0000-0000-0000-000000000001', 'a3000000-0000-0000-0000-000000000002', NULL, NULL),
  ('a0b00000-0000-0000-0000-000000000003', 'e3000000-0000-0000-0000-000000000001', 'note', 'task', 'workspace',
   'f3000000-0000-0000-0000-000000000001', 'a3000000-0000-0000-0000-000000000001', NULL, '2026-01-02'),
  ('a0b00000-0000-0000-0000-000000000004', 'e3000000-0000-0000-0000-000000000001', 'note', 'task', 'workspace',
   'f3000000-0000-0000-0000-000000000003', 'a3000000-0000-0000-0000-000000000001', NULL, NULL);
