-- Today's tasks, digests, task lines and assignees. Ids: accounts a5..., workspaces e5..., tasks f5...,
-- project b5..., goal 95..., routine and step d5....
-- me (01) has a personal workspace (01) and is a member of the shared one (02), which the other (02)
-- owns; the stranger (03) belongs nowhere. The day is 2026-03-01.
INSERT INTO accounts (id, display_name) VALUES
  ('a5000000-0000-0000-0000-000000000001', 'me'),
  ('a5000000-0000-0000-0000-000000000002', 'other'),
  ('a5000000-0000-0000-0000-000000000003', 'stranger');
INSERT INTO workspaces (id, kind, name, created_by) VALUES
  ('e5000000-0000-0000-0000-000000000001', 'personal', 'mine', 'a5000000-0000-0000-0000-000000000001'),
  ('e5000000-0000-0000-0000-000000000002', 'shared', 'team', 'a5000000-0000-0000-0000-000000000002');
INSERT INTO memberships (id, workspace_id, account_id, role, joined_at) VALUES
  (gen_random_uuid(), 'e5000000-0000-0000-0000-000000000001', 'a5000000-0000-0000-0000-000000000001', 'owner', '2026-01-01'),
  (gen_random_uuid(), 'e5000000-0000-0000-0000-000000000002', 'a5000000-0000-0000-0000-000000000002', 'owner', '2026-01-01'),
  (gen_random_uuid(), 'e5000000-0000-0000-0000-000000000002', 'a5000000-0000-0000-0000-000000000001', 'member', '2026-01-02');
INSERT INTO projects (id, workspace_id, name, status, created_by) VALUES
  ('b5000000-0000-0000-0000-000000000001', 'e5000000-0000-0000-0000-000000000002', 'launch', 'active', 'a5000000-0000-0000-0000-000000000002');
-- 1 due today, 2 started, 3 overdue and planned for the day (personal); 4 assigned to me, due soon;
-- 5 nobody's; 6 done by me today; 7 in the project; 8 nobody's, overdue (shared).
INSERT INTO tasks (id, workspace_id, project_id, title, status_meaning, due_date, created_at, completed_by, revision, created_by) VALUES
  ('f5000000-0000-0000-0000-000000000001', 'e5000000-0000-0000-0000-000000000001', NULL, 'today', 'not_started', '2026-03-01', '2026-01-01', NULL, 1, 'a5000000-0000-0000-0000-000000000001'),
  ('f5000000-0000-0000-0000-000000000002', 'e5000000-0000-0000-0000-000000000001', NULL, 'started', 'started', NULL, '2026-01-02', NULL, 1, 'a5000000-0000-0000-0000-000000000001'),
  ('f5000000-0000-0000-0000-000000000003', 'e5000000-0000-0000-0000-000000000001', NULL, 'planned', 'not_started', '2026-02-20', '2026-01-03', NULL, 1, 'a5000000-0000-0000-0000-000000000001'),
  ('f5000000-0000-0000-0000-000000000004', 'e5000000-0000-0000-0000-000000000002', NULL, 'assigned', 'not_started', '2026-03-03', '2026-01-04', NULL, 1, 'a5000000-0000-0000-0000-000000000002'),
  ('f5000000-0000-0000-0000-000000000005', 'e5000000-0000-0000-0000-000000000002', NULL, 'nobody''s', 'not_started', NULL, '2026-01-05', NULL, 1, 'a5000000-0000-0000-0000-000000000002'),
  ('f5000000-0000-0000-0000-000000000006', 'e5000000-0000-0000-0000-000000000002', NULL, 'done', 'done', NULL, '2026-01-06', 'a5000000-0000-0000-0000-000000000001', 2, 'a5000000-0000-0000-0000-000000000002'),
  ('f5000000-0000-0000-0000-000000000007', 'e5000000-0000-0000-0000-000000000002', 'b5000000-0000-0000-0000-000000000001', 'in project', 'not_started', NULL, '2026-01-07', NULL, 1, 'a5000000-0000-0000-0000-000000000002'),
  ('f5000000-0000-0000-0000-000000000008', 'e5000000-0000-0000-0000-000000000002', NULL, 'overdue', 'not_started', '2026-02-01', '2026-01-08', NULL, 1, 'a5000000-0000-0000-0000-000000000002');
INSERT INTO task_assignees (task_id, account_id) VALUES
  ('f5000000-0000-0000-0000-000000000004', 'a5000000-0000-0000-0000-000000000001');
INSERT INTO task_activity (id, task_id, task_revision, account_id, kind, effective_date, withdrawn) VALUES
  (gen_random_uuid(), 'f5000000-0000-0000-0000-000000000006', 2, 'a5000000-0000-0000-0000-000000000001', 'completed', '2026-03-01', false);
INSERT INTO plan_intentions (account_id, day, position, title, task_id) VALUES
  ('a5000000-0000-0000-0000-000000000001', '2026-03-01', 1, 'planned', 'f5000000-0000-0000-0000-000000000003');
INSERT INTO goals (id, workspace_id, title, status, created_by) VALUES
  ('95000000-0000-0000-0000-000000000001', 'e5000000-0000-0000-0000-000000000002', 'ship', 'active', 'a5000000-0000-0000-0000-000000000002');
INSERT INTO goal_tasks (goal_id, task_id, workspace_id) VALUES
  ('95000000-0000-0000-0000-000000000001', 'f5000000-0000-0000-0000-000000000004', 'e5000000-0000-0000-0000-000000000002');
INSERT INTO goal_projects (goal_id, project_id, workspace_id) VALUES
  ('95000000-0000-0000-0000-000000000001', 'b5000000-0000-0000-0000-000000000001', 'e5000000-0000-0000-0000-000000000002');
-- The project is the other's; the routine's step is the other's, the routine mine.
INSERT INTO project_assignees (project_id, account_id, assigned_at) VALUES
  ('b5000000-0000-0000-0000-000000000001', 'a5000000-0000-0000-0000-000000000002', '2026-01-01');
INSERT INTO routines (id, workspace_id, name, created_by) VALUES
  ('d5000000-0000-0000-0000-000000000001', 'e5000000-0000-0000-0000-000000000002', 'weekly', 'a5000000-0000-0000-0000-000000000002');
INSERT INTO routine_tasks (id, routine_id, workspace_id, name, created_by) VALUES
  ('d5000000-0000-0000-0000-000000000011', 'd5000000-0000-0000-0000-000000000001', 'e5000000-0000-0000-0000-000000000002', 'review', 'a5000000-0000-0000-0000-000000000002');
INSERT INTO routine_assignees (routine_id, account_id, assigned_at) VALUES
  ('d5000000-0000-0000-0000-000000000001', 'a5000000-0000-0000-0000-000000000001', '2026-01-02');
INSERT INTO routine_task_assignees (routine_task_id, account_id, assigned_at) VALUES
  ('d5000000-0000-0000-0000-000000000011', 'a5000000-0000-0000-0000-000000000002', '2026-01-03'),
  ('d5000000-0000-0000-0000-000000000011', 'a5000000-0000-0000-0000-000000000003', '2026-01-03');
