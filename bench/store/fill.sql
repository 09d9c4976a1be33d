-- One busy shared workspace at {N} tasks, with its people, each with a personal workspace.
-- Ids are md5 of a kind letter and a number, so the benchmark can name rows without reading them.
-- People 1..50: 1 owner, 2-4 admins, 5-34 members, 35-40 viewers, 41-42 removed, 43-50 outsiders.
-- Per 1,000 tasks: 50 projects (2 milestones each, 1 in 10 restricted), 10 routines of 4 steps with
-- 30 days of completions, 5 goals, 100 documents (each on one place), 500 notes, 3,000 feed rows,
-- 1,000 task activity rows, 10 claims, 100 inbox items, 50 dependencies; 1 task in 20 private, 1 in
-- 50 with an access list; tasks 70% in projects; 60% done, 10% cancelled, 15% started, 15% not started.
CREATE FUNCTION pg_temp.uid(k text, i bigint) RETURNS uuid LANGUAGE sql IMMUTABLE AS $$ SELECT md5(k || i)::uuid $$;

INSERT INTO accounts (id, display_name, created_at, onboarding_completed_at, terms_accepted_at)
SELECT pg_temp.uid('a', i), 'person ' || i, now() - interval '400 days', now() - interval '399 days', now() - interval '399 days'
FROM generate_series(1, 50) i;
INSERT INTO account_identities (id, account_id, issuer, email, email_verified, created_at, last_seen_at)
SELECT pg_temp.uid('ai', i), pg_temp.uid('a', i), 'https://auth.example/', 'p' || i || '@example.org', true, now(), now()
FROM generate_series(1, 50) i;
INSERT INTO personal_profiles (account_id, timezone, revision) SELECT pg_temp.uid('a', i), 'Europe/Berlin', 1 FROM generate_series(1, 50) i;

INSERT INTO workspaces (id, kind, name, created_by, created_at, revision)
VALUES (pg_temp.uid('w', 0), 'shared', 'busy', pg_temp.uid('a', 1), now() - interval '400 days', 1);
INSERT INTO workspaces (id, kind, name, created_by, created_at, revision)
SELECT pg_temp.uid('w', i), 'personal', 'personal ' || i, pg_temp.uid('a', i), now() - interval '400 days', 1 FROM generate_series(1, 50) i;
INSERT INTO memberships (id, workspace_id, account_id, role, joined_at, updated_at, removed_at)
SELECT pg_temp.uid('m', i), pg_temp.uid('w', 0), pg_temp.uid('a', i),
  CASE WHEN i = 1 THEN 'owner' WHEN i <= 4 THEN 'admin' WHEN i <= 34 THEN 'member' WHEN i <= 40 THEN 'viewer' ELSE 'member' END,
  now() - interval '300 days', now() - interval '300 days', CASE WHEN i IN (41, 42) THEN now() - interval '10 days' END
FROM generate_series(1, 42) i;
INSERT INTO memberships (id, workspace_id, account_id, role, joined_at, updated_at)
SELECT pg_temp.uid('mp', i), pg_temp.uid('w', i), pg_temp.uid('a', i), 'owner', now() - interval '400 days', now() FROM generate_series(1, 50) i;
INSERT INTO invitations (id, workspace_id, role, created_by, created_at, expires_at)
SELECT pg_temp.uid('inv', i), pg_temp.uid('w', 0), 'member', pg_temp.uid('a', 1), now(), now() + interval '7 days' FROM generate_series(1, 5) i;

INSERT INTO workspace_categories (id, workspace_id, name, position, revision, private)
SELECT pg_temp.uid('c', i), pg_temp.uid('w', 0), 'category ' || i, i, 1, i > 10 FROM generate_series(1, 12) i;
INSERT INTO item_access (task_id, category_id, account_id, level, created_by, created_at)
SELECT NULL, pg_temp.uid('c', c), pg_temp.uid('a', p), 'read', pg_temp.uid('a', 1), now()
FROM generate_series(11, 12) c, generate_series(5, 9) p;
INSERT INTO workspace_task_statuses (id, workspace_id, label, meaning)
SELECT pg_temp.uid('s', i), pg_temp.uid('w', 0), m, m FROM unnest(ARRAY['not_started','started','done','cancelled']) WITH ORDINALITY u(m, i);

INSERT INTO projects (id, workspace_id, category_id, name, description, status, start_date, restricted, created_by, created_at, updated_at, archived_at, revision)
SELECT pg_temp.uid('p', i), pg_temp.uid('w', 0), CASE WHEN i % 3 = 0 THEN pg_temp.uid('c', 1 + i % 12) END, 'project ' || i, 'about project ' || i,
  CASE WHEN i % 4 = 0 THEN 'completed' ELSE 'active' END, date '2026-01-01' + (i % 300), i % 10 = 0, pg_temp.uid('a', 1 + i % 34),
  now() - make_interval(days => (i % 365)::int), now(), CASE WHEN i % 25 = 0 THEN now() END, 1
FROM generate_series(1, {N} / 20) i;
INSERT INTO project_access (project_id, account_id, level, created_by, created_at)
SELECT pg_temp.uid('p', i), pg_temp.uid('a', 5 + (i + k) % 36), CASE WHEN k % 2 = 0 THEN 'write' ELSE 'read' END::access_level, pg_temp.uid('a', 1), now()
FROM generate_series(10, {N} / 20, 10) i, generate_series(0, 4) k;
INSERT INTO project_assignees (project_id, account_id, assigned_at)
SELECT pg_temp.uid('p', i), pg_temp.uid('a', 1 + i % 34), now() FROM generate_series(1, {N} / 20) i;
INSERT INTO project_milestones (id, project_id, workspace_id, name, sort_order, created_at, updated_at)
SELECT pg_temp.uid('ms', i * 2 + k), pg_temp.uid('p', i), pg_temp.uid('w', 0), 'milestone ' || k, k, now(), now()
FROM generate_series(1, {N} / 20) i, generate_series(0, 1) k;

-- Tasks 1..N in the busy workspace; each person's personal workspace holds 20 more.
INSERT INTO tasks (id, workspace_id, project_id, milestone_id, category_id, title, note, due_date, status_id, status_meaning, private,
  created_by, created_at, completed_by, completed_at, archived_at, revision)
SELECT pg_temp.uid('t', i), pg_temp.uid('w', 0),
  CASE WHEN i % 10 < 7 THEN pg_temp.uid('p', 1 + i % ({N} / 20)) END,
  CASE WHEN i % 10 < 3 THEN pg_temp.uid('ms', (1 + i % ({N} / 20)) * 2 + i % 2) END,
  CASE WHEN i % 10 >= 7 AND i % 4 = 0 THEN pg_temp.uid('c', 1 + i % 12) END,
  'task ' || i, CASE WHEN i % 3 = 0 THEN 'note of task ' || i END, date '2026-01-01' + (i % 500),
  pg_temp.uid('s', st), (ARRAY['not_started','started','done','cancelled'])[st], i % 20 = 0,
  pg_temp.uid('a', 1 + i % 34), now() - make_interval(mins => (i % 525600)::int),
  CASE WHEN st = 3 THEN pg_temp.uid('a', 1 + i % 34) END, CASE WHEN st = 3 THEN now() - make_interval(mins => (i % 525600)::int) END,
  CASE WHEN i % 50 = 1 THEN now() END, 1
FROM (SELECT i, CASE WHEN i % 20 < 12 THEN 3 WHEN i % 20 < 14 THEN 4 WHEN i % 20 < 17 THEN 2 ELSE 1 END AS st
      FROM generate_series(1, {N}) i) g;
INSERT INTO tasks (id, workspace_id, title, due_date, status_meaning, private, created_by, created_at, revision)
SELECT pg_temp.uid('tp', p * 100 + k), pg_temp.uid('w', p), 'own task ' || k, date '2026-06-01' + k,
  CASE WHEN k % 2 = 0 THEN 'done' ELSE 'not_started' END, false, pg_temp.uid('a', p), now(), 1
FROM generate_series(1, 50) p, generate_series(1, 20) k;
INSERT INTO task_assignees (task_id, account_id, assigned_at)
SELECT pg_temp.uid('t', i), pg_temp.uid('a', 1 + (i * 7) % 34), now() FROM generate_series(1, {N}) i;
INSERT INTO item_access (task_id, account_id, level, created_by, created_at)
SELECT pg_temp.uid('t', i), pg_temp.uid('a', 1 + (i + k * 11) % 40), CASE WHEN k = 0 THEN 'write' ELSE 'read' END::access_level, pg_temp.uid('a', 1), now()
FROM generate_series(50, {N}, 50) i, generate_series(0, 2) k;
INSERT INTO task_activity (id, task_id, task_revision, account_id, kind, recorded_at, effective_date, original_date, timezone_at_recording, date_source, withdrawn, updated_at, revision)
SELECT pg_temp.uid('ta', i), pg_temp.uid('t', i), 1, pg_temp.uid('a', 1 + i % 34), 'completed', now() - make_interval(mins => (i % 525600)::int),
  current_date - (i % 365), current_date - (i % 365), 'Europe/Berlin', 'client', false, now(), 1
FROM generate_series(1, {N}) i;
INSERT INTO work_dependencies (id, workspace_id, dependent_task_id, prerequisite_task_id, created_by, created_at)
SELECT pg_temp.uid('dep', i), pg_temp.uid('w', 0), pg_temp.uid('t', i * 20), pg_temp.uid('t', i * 20 - 1), pg_temp.uid('a', 1), now()
FROM generate_series(1, {N} / 20) i;

INSERT INTO routines (id, workspace_id, category_id, name, description, private, created_by, created_at, updated_at, revision)
SELECT pg_temp.uid('r', i), pg_temp.uid('w', 0), CASE WHEN i % 4 = 0 THEN pg_temp.uid('c', 1 + i % 12) END, 'routine ' || i, '', i % 20 = 0,
  pg_temp.uid('a', 1 + i % 34), now(), now(), 1
FROM generate_series(1, {N} / 100) i;
INSERT INTO routine_assignees (routine_id, account_id, assigned_at)
SELECT pg_temp.uid('r', i), pg_temp.uid('a', 1 + i % 34), now() FROM generate_series(1, {N} / 100) i;
INSERT INTO routine_tasks (id, routine_id, workspace_id, name, sort_order, period, times_per_period, scheduled_days, interval_periods,
  anchor_date, by_agent, created_by, created_at, updated_at, revision)
SELECT pg_temp.uid('rt', i * 4 + k), pg_temp.uid('r', i), pg_temp.uid('w', 0), 'step ' || k, k, 'day', 1, ARRAY[1,2,3,4,5]::smallint[], 1,
  date '2026-01-01', false, pg_temp.uid('a', 1 + i % 34), now(), now(), 1
FROM generate_series(1, {N} / 100) i, generate_series(0, 3) k;
INSERT INTO routine_task_assignees (routine_task_id, account_id, assigned_at, turn_position)
SELECT pg_temp.uid('rt', i * 4 + k), pg_temp.uid('a', 1 + (i + k) % 34), now(), NULL
FROM generate_series(1, {N} / 100) i, generate_series(0, 3) k;
INSERT INTO routine_task_completions (id, routine_task_id, workspace_id, completed_on, status, recorded_by, recorded_at, timezone_at_recording,
  date_source, withdrawn, updated_at, revision, round)
SELECT pg_temp.uid('rc', (i * 4 + k) * 100 + d), pg_temp.uid('rt', i * 4 + k), pg_temp.uid('w', 0), current_date - d, 'done',
  pg_temp.uid('a', 1 + (i + k) % 34), now() - make_interval(days => d), 'Europe/Berlin', 'client', false, now(), 1, 1
FROM generate_series(1, {N} / 100) i, generate_series(0, 3) k, generate_series(1, 30) d;
INSERT INTO routine_pauses (id, routine_id, workspace_id, started_on, ends_on, created_by, created_at)
SELECT pg_temp.uid('rp', i), pg_temp.uid('r', i), pg_temp.uid('w', 0), current_date + 10, current_date + 20, pg_temp.uid('a', 1), now()
FROM generate_series(5, {N} / 100, 5) i;

INSERT INTO goals (id, workspace_id, category_id, title, description, status, target_date, unit, private, created_by, created_at, updated_at, revision)
SELECT pg_temp.uid('g', i), pg_temp.uid('w', 0), NULL, 'goal ' || i, '', 'active', current_date + 90, '', i % 20 = 0, pg_temp.uid('a', 1 + i % 34), now(), now(), 1
FROM generate_series(1, {N} / 200) i;
INSERT INTO goal_tasks (goal_id, task_id, workspace_id, created_at)
SELECT pg_temp.uid('g', 1 + i % ({N} / 200)), pg_temp.uid('t', i), pg_temp.uid('w', 0), now() FROM generate_series(10, {N}, 10) i;
INSERT INTO goal_projects (goal_id, project_id, workspace_id, created_at)
SELECT pg_temp.uid('g', 1 + i % ({N} / 200)), pg_temp.uid('p', i), pg_temp.uid('w', 0), now() FROM generate_series(5, {N} / 20, 5) i;
INSERT INTO goal_routines (goal_id, routine_id, workspace_id, created_at)
SELECT pg_temp.uid('g', 1 + i % ({N} / 200)), pg_temp.uid('r', i), pg_temp.uid('w', 0), now() FROM generate_series(2, {N} / 100, 2) i;

-- Documents 1..N/10, each on one place: a project, a task, a goal, a routine, the workspace or a category.
INSERT INTO documents (id, workspace_id, created_by, title, title_norm, format, content, content_characters, content_lines, revision,
  history_characters, history_changes, references_omitted, private, created_at, updated_at)
SELECT pg_temp.uid('d', i), pg_temp.uid('w', 0), pg_temp.uid('a', 1 + i % 34), 'Document ' || i, 'document ' || i, 'markdown',
  repeat('text of document ' || i || ' ', 20), 400, 10, 3, 1200, 3, 0, i % 20 = 0, now(), now()
FROM generate_series(1, {N} / 10) i;
INSERT INTO document_links (id, document_id, workspace_id, kind, project_id, goal_id, task_id, routine_id, target_workspace_id, category_id, created_by, created_at)
SELECT pg_temp.uid('dl', i), pg_temp.uid('d', i), pg_temp.uid('w', 0), k::document_place_kind,
  CASE WHEN k = 'project' THEN pg_temp.uid('p', 1 + i % ({N} / 20)) END, CASE WHEN k = 'goal' THEN pg_temp.uid('g', 1 + i % ({N} / 200)) END,
  CASE WHEN k = 'task' THEN pg_temp.uid('t', i * 3) END, CASE WHEN k = 'routine' THEN pg_temp.uid('r', 1 + i % ({N} / 100)) END,
  CASE WHEN k = 'workspace' THEN pg_temp.uid('w', 0) END, CASE WHEN k = 'category' THEN pg_temp.uid('c', 1 + i % 12) END, pg_temp.uid('a', 1), now()
FROM (SELECT i, (ARRAY['project','project','task','task','goal','routine','workspace','category'])[1 + i % 8] AS k
      FROM generate_series(1, {N} / 10) i) g;
INSERT INTO item_access (document_id, account_id, level, created_by, created_at)
SELECT pg_temp.uid('d', i), pg_temp.uid('a', 5 + (i + k) % 30), 'read', pg_temp.uid('a', 1), now()
FROM generate_series(20, {N} / 10, 20) i, generate_series(0, 1) k;
INSERT INTO document_references (id, source_document_id, workspace_id, target_title, target_title_norm, target_document_id, created_at)
SELECT pg_temp.uid('dr', i), pg_temp.uid('d', i), pg_temp.uid('w', 0), 'Document ' || (i + 1), 'document ' || (i + 1), pg_temp.uid('d', i + 1), now()
FROM generate_series(1, {N} / 10 - 1, 2) i;
INSERT INTO document_changes (id, document_id, revision, kind, changed_by, changed_at, at_char, new_length, length_after, new_text)
SELECT pg_temp.uid('dc', i * 3 + r), pg_temp.uid('d', i), r, 'edit', pg_temp.uid('a', 1 + i % 34), now() - make_interval(hours => 3 - r), 0, 400, 400, 'text'
FROM generate_series(1, {N} / 10) i, generate_series(1, 3) r;

-- Notes: on tasks, projects and routines, as comments and pinned notes.
INSERT INTO notes (id, workspace_id, kind, target_kind, visibility, author_kind, body, task_id, project_id, routine_id, created_by, pinned_at, created_at, updated_at, revision)
SELECT pg_temp.uid('n', i), pg_temp.uid('w', 0), CASE WHEN i % 10 = 0 THEN 'pinned' ELSE 'comment' END, k, 'members', 'person', 'note ' || i,
  CASE WHEN k = 'task' THEN pg_temp.uid('t', i * 2) END, CASE WHEN k = 'project' THEN pg_temp.uid('p', 1 + i % ({N} / 20)) END,
  CASE WHEN k = 'routine' THEN pg_temp.uid('r', 1 + i % ({N} / 100)) END, pg_temp.uid('a', 1 + i % 34),
  CASE WHEN i % 10 = 0 THEN now() END, now() - make_interval(mins => i::int), now(), 1
FROM (SELECT i, CASE WHEN i % 10 < 7 THEN 'task' WHEN i % 10 < 9 THEN 'project' ELSE 'routine' END AS k FROM generate_series(1, {N} / 2) i) g;

-- The feed: three rows a task, by the task's people, each open to members.
INSERT INTO workspace_activity (id, workspace_id, seq, kind, account_id, quiet, recorded_at, application_id, open_to_members, task_id, project_id)
SELECT pg_temp.uid('wa', i), pg_temp.uid('w', 0), i, (ARRAY['task_created','task_updated','task_completed'])[1 + i % 3], pg_temp.uid('a', 1 + i % 34),
  false, now() - make_interval(mins => (3 * {N} - i)::int), 1, true, pg_temp.uid('t', 1 + i % {N}), CASE WHEN i % 10 = 0 THEN pg_temp.uid('p', 1 + i % ({N} / 20)) END
FROM generate_series(1, 3 * {N}) i;
INSERT INTO workspace_activity_addressees (activity_id, account_id, reason, items)
SELECT pg_temp.uid('wa', i), pg_temp.uid('a', 1 + (i * 7) % 34), 'assignee', 1 FROM generate_series(2, 3 * {N}, 2) i;

INSERT INTO work_claims (id, account_id, workspace_id, task_id, token_hash, lease_minutes, renewed_at, from_seq)
SELECT pg_temp.uid('wc', i), pg_temp.uid('a', 1 + (i * 7) % 34), pg_temp.uid('w', 0), pg_temp.uid('t', i * 100 - 3), md5('token' || i), 30, now(), i
FROM generate_series(1, {N} / 100) i;
INSERT INTO inbox_items (id, workspace_id, recipient_id, sender_id, kind, body, created_at, revision, is_read, presented, task_id)
SELECT pg_temp.uid('ii', i), pg_temp.uid('w', 0), pg_temp.uid('a', 1 + i % 34), pg_temp.uid('a', 1), 'message', 'item ' || i,
  now() - make_interval(mins => i::int), 1, i % 3 = 0, false, pg_temp.uid('t', i * 10)
FROM generate_series(1, {N} / 10) i;
INSERT INTO work_sessions (id, account_id, application_id, agent_name, workspace_id, task_id, opened_at, last_opened_at, last_active_at, created_at)
SELECT pg_temp.uid('ws', i), pg_temp.uid('a', 1 + i % 34), 1, 'agent', pg_temp.uid('w', 0), pg_temp.uid('t', i * 50), now(), now(), now(), now()
FROM generate_series(1, {N} / 50) i;
INSERT INTO calling_applications (id, client_id) VALUES (1, 'velkin');
INSERT INTO account_applications (account_id, application_id, first_seen_at) SELECT pg_temp.uid('a', i), 1, now() FROM generate_series(1, 50) i;

-- Each person's own rows: a plan, journal, life areas, memories, hooks.
INSERT INTO daily_plans (account_id, day, revision, saved_at) SELECT pg_temp.uid('a', p), current_date - d, 1, now() FROM generate_series(1, 50) p, generate_series(0, 29) d;
INSERT INTO plan_intentions (account_id, day, position, title, task_id)
SELECT pg_temp.uid('a', p), current_date, k, 'intention ' || k, pg_temp.uid('t', p * 10 + k) FROM generate_series(1, 50) p, generate_series(1, 3) k;
INSERT INTO journal_entries (id, account_id, entry_date, body, agent_visible, created_at, updated_at, revision)
SELECT pg_temp.uid('je', p * 100 + d), pg_temp.uid('a', p), current_date - d, 'entry', true, now(), now(), 1 FROM generate_series(1, 50) p, generate_series(0, 29) d;
INSERT INTO life_areas (id, account_id, name, position, created_at, updated_at)
SELECT pg_temp.uid('la', p * 10 + k), pg_temp.uid('a', p), 'area ' || k, k, now(), now() FROM generate_series(1, 50) p, generate_series(1, 4) k;
INSERT INTO life_area_filings (account_id, life_area_id, kind, project_id, filed_at)
SELECT pg_temp.uid('a', 1 + p % 34), pg_temp.uid('la', (1 + p % 34) * 10 + 1), 'project', pg_temp.uid('p', p), now() FROM generate_series(1, {N} / 20) p;
INSERT INTO memories (id, account_id, family_id, content, source, decay, state, created_at, revision, application_id)
SELECT pg_temp.uid('me', p * 100 + k), pg_temp.uid('a', p), pg_temp.uid('me', p * 100 + k), 'memory ' || k, 'told', 'slow', 'live', now(), 1, 1
FROM generate_series(1, 50) p, generate_series(1, 20) k;
INSERT INTO personal_hooks (account_id, moment, position, body, revision, updated_at, application_id)
SELECT pg_temp.uid('a', p), 'morning', 1, 'hook', 1, now(), 1 FROM generate_series(1, 50) p;
INSERT INTO mail_preferences (account_id, kind, enabled, updated_at) SELECT pg_temp.uid('a', p), 'digest', true, now() FROM generate_series(1, 50) p;
