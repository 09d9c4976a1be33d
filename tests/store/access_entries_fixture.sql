-- On top of access_fixture.sql: list entries that do not count or must not write, and documents the
-- read rule meets rarely. The removed member and the outsider hold entries (write) on the private
-- task, routine, goal, document, the restricted project and the private category; the viewer holds
-- write entries on the private task, routine, goal, document and the restricted project. Documents:
-- one of the other workspace placed on a task of the live one, an archived unplaced one of the
-- member's, an archived one on the restricted project.
INSERT INTO item_access (task_id, routine_id, goal_id, document_id, category_id, account_id, level) VALUES
  ('f0000000-0000-0000-0000-000000000002', NULL, NULL, NULL, NULL, 'a0000000-0000-0000-0000-000000000007', 'write'),
  ('f0000000-0000-0000-0000-000000000002', NULL, NULL, NULL, NULL, 'a0000000-0000-0000-0000-000000000008', 'write'),
  ('f0000000-0000-0000-0000-000000000002', NULL, NULL, NULL, NULL, 'a0000000-0000-0000-0000-000000000004', 'write'),
  (NULL, 'd0000000-0000-0000-0000-000000000002', NULL, NULL, NULL, 'a0000000-0000-0000-0000-000000000004', 'write'),
  (NULL, 'd0000000-0000-0000-0000-000000000002', NULL, NULL, NULL, 'a0000000-0000-0000-0000-000000000008', 'read'),
  (NULL, NULL, '90000000-0000-0000-0000-000000000002', NULL, NULL, 'a0000000-0000-0000-0000-000000000007', 'read'),
  (NULL, NULL, '90000000-0000-0000-0000-000000000002', NULL, NULL, 'a0000000-0000-0000-0000-000000000004', 'write'),
  (NULL, NULL, NULL, '80000000-0000-0000-0000-000000000005', NULL, 'a0000000-0000-0000-0000-000000000004', 'write'),
  (NULL, NULL, NULL, '80000000-0000-0000-0000-000000000005', NULL, 'a0000000-0000-0000-0000-000000000007', 'write'),
  (NULL, NULL, NULL, '80000000-0000-0000-0000-000000000005', NULL, 'a0000000-0000-0000-0000-000000000008', 'write'),
  (NULL, NULL, NULL, NULL, 'c0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000007', 'write'),
  (NULL, NULL, NULL, NULL, 'c0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000008', 'write');
INSERT INTO project_access (project_id, account_id, level) VALUES
  ('b0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000004', 'write'),
  ('b0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000007', 'write'),
  ('b0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000008', 'write');
INSERT INTO documents (id, workspace_id, created_by, title, private, archived_at) VALUES
  ('80000000-0000-0000-0000-000000000007', 'e0000000-0000-0000-0000-000000000002', 'a0000000-0000-0000-0000-000000000009', 'other workspace doc', false, NULL),
  ('80000000-0000-0000-0000-000000000008', 'e0000000-0000-0000-0000-000000000001', 'a0000000-0000-0000-0000-000000000003', 'archived doc', false, now()),
  ('80000000-0000-0000-0000-000000000009', 'e0000000-0000-0000-0000-000000000001', 'a0000000-0000-0000-0000-000000000001', 'archived restricted doc', false, now());
INSERT INTO document_links (id, document_id, workspace_id, project_id, task_id, category_id) VALUES
  (gen_random_uuid(), '80000000-0000-0000-0000-000000000007', 'e0000000-0000-0000-0000-000000000001', NULL, 'f0000000-0000-0000-0000-000000000001', NULL),
  (gen_random_uuid(), '80000000-0000-0000-0000-000000000009', 'e0000000-0000-0000-0000-000000000001', 'b0000000-0000-0000-0000-000000000002', NULL, NULL);
