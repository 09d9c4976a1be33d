-- Test fixture of the store: the tables and columns the statement texts name. Privacy and restriction
-- columns are NOT NULL, since the read rules' NOT EXISTS vetoes would admit a row whose private or
-- restricted is NULL.
CREATE TYPE access_level AS ENUM ('read','write');            -- ? enum or text; ONE type for item_access, project_access, workspace_activity_people 
CREATE TYPE document_format AS ENUM ('markdown','text','csv'); -- ? only 'markdown' is named; read through ::text
CREATE TYPE document_place_kind AS ENUM ('project','goal','task','routine','workspace','category'); -- keys of documentPlaces; l.kind::text=$5
CREATE TYPE life_area_item_kind AS ENUM ('workspace','project','routine','goal','task'); -- named: "$3::life_area_item_kind"

CREATE TABLE accounts (id uuid PRIMARY KEY, display_name text, created_at timestamptz, onboarding_completed_at timestamptz,
  terms_accepted_at timestamptz, deleted_at timestamptz);                 -- deleted_at IS NULL = exists
CREATE TABLE account_identities (id uuid PRIMARY KEY, account_id uuid, issuer text, email text, email_verified boolean,
  created_at timestamptz, last_seen_at timestamptz);                      -- issuer: substring(i.issuer from '^https?://...')
CREATE TABLE personal_profiles (account_id uuid PRIMARY KEY, timezone text,
  planning_preferences text,                                              -- ? export only; could be jsonb
  current_focus text, reflection_cadence text, morning_instructions text, evening_instructions text,
  morning_instructions_at timestamptz, evening_instructions_at timestamptz, memory_instructions text,
  memory_instructions_at timestamptz, revision integer);
CREATE TABLE calling_applications (id smallint PRIMARY KEY, client_id text NOT NULL);   -- smallint: s.application_id IS NOT DISTINCT FROM $2::smallint
CREATE TABLE account_applications (account_id uuid, application_id smallint, first_seen_at timestamptz);
CREATE TABLE workspaces (id uuid PRIMARY KEY, kind text /* 'personal'|'shared'; enum or text */, name text,
  created_by uuid, created_at timestamptz, archived_at timestamptz, revision integer);
CREATE UNIQUE INDEX workspaces_one_personal ON workspaces(created_by) WHERE kind='personal';   -- implied by scalar sub-selects 
CREATE TABLE memberships (id uuid PRIMARY KEY, workspace_id uuid, account_id uuid,
  role text,                                                              -- MUST be text: COALESCE(m.role,''); 'owner','admin','member','viewer'
  joined_at timestamptz, updated_at timestamptz, removed_at timestamptz, removed_by uuid);
CREATE TABLE invitations (id uuid PRIMARY KEY, workspace_id uuid, role text, created_by uuid, created_at timestamptz,
  expires_at timestamptz, claimed_at timestamptz, claimed_by uuid, revoked_at timestamptz);
CREATE TABLE workspace_categories (id uuid PRIMARY KEY, workspace_id uuid, name text,
  position integer,                                                       -- compared <= with another position; count(*)::smallint is the place
  archived_at timestamptz, revision integer, private boolean NOT NULL DEFAULT false);
CREATE TABLE workspace_task_statuses (id uuid PRIMARY KEY, workspace_id uuid, label text,
  meaning text);                                                          -- MUST be text: COALESCE((SELECT fs.meaning ...),'')
CREATE TABLE projects (id uuid PRIMARY KEY, workspace_id uuid, category_id uuid, name text, description text,
  status text,                                                            -- ? enum or text: p.status::text, 'active', <>'completed'
  start_date date, restricted boolean NOT NULL DEFAULT false, created_by uuid, created_at timestamptz, updated_at timestamptz,
  archived_at timestamptz, revision integer);
CREATE TABLE project_milestones (id uuid PRIMARY KEY, project_id uuid, workspace_id uuid, name text, sort_order integer,
  created_at timestamptz, updated_at timestamptz, archived_at timestamptz);
CREATE TABLE tasks (id uuid PRIMARY KEY, workspace_id uuid, project_id uuid, milestone_id uuid, category_id uuid,
  title text, note text /* may be NULL: lower(t.note) */, due_date date,
  status_id uuid,                                                         -- ? uuid assumed (t.status_id::text, ts.id=t.status_id)
  status_meaning text,                                                    -- ? enum or text: 'not_started','started','done','cancelled'
  private boolean NOT NULL DEFAULT false, created_by uuid, created_at timestamptz, completed_by uuid, completed_at timestamptz,
  archived_at timestamptz, revision integer);
CREATE TABLE routines (id uuid PRIMARY KEY, workspace_id uuid, category_id uuid, name text, description text,
  private boolean NOT NULL DEFAULT false, created_by uuid, created_at timestamptz, updated_at timestamptz, archived_at timestamptz, revision integer);
CREATE TABLE routine_tasks (id uuid PRIMARY KEY, routine_id uuid, workspace_id uuid, name text, sort_order integer,
  period text,                                                            -- ? enum or text: s.period::text; periodLimits day/week/month/year
  times_per_period integer, scheduled_days smallint[] /* ? any int array: ::int[] */, time_of_day time /* to_char HH24:MI */,
  interval_periods integer, monthly_ordinal smallint /* ? COALESCE(..,0)::int */, month_day smallint /* ? */,
  anchor_date date, recurrence_end_date date,
  turns_from date,                                                        -- ? only COALESCE(s.turns_from::text,'')
  by_agent boolean, created_by uuid, created_at timestamptz, updated_at timestamptz, archived_at timestamptz, revision integer);
CREATE TABLE routine_pauses (id uuid PRIMARY KEY, routine_id uuid, workspace_id uuid, started_on date, ends_on date,
  created_by uuid, created_at timestamptz);                                -- created_by: the pauses' creators are tied to the routine
-- A verdict's step, day, state, flag, revision, round and recording zone and source are never NULL:
-- the verdict readers scan them as plain values. The note, the people and the times may be.
CREATE TABLE routine_task_completions (id uuid PRIMARY KEY, routine_task_id uuid NOT NULL, workspace_id uuid NOT NULL,
  completed_on date NOT NULL,
  status text NOT NULL /* ? enum: c.status::text */, note text, note_by uuid, recorded_by uuid, recorded_at timestamptz,
  timezone_at_recording text NOT NULL, date_source text NOT NULL, withdrawn boolean NOT NULL, withdrawn_at timestamptz,
  withdrawn_by uuid, updated_at timestamptz, revision integer NOT NULL, round integer NOT NULL);
CREATE TABLE routine_task_turns (routine_task_id uuid, account_id uuid, on_date date, swapped boolean);
CREATE TABLE goals (id uuid PRIMARY KEY, workspace_id uuid, category_id uuid, title text, description text,
  status text /* ? enum: g.status::text, 'active' */, target_date date,
  target_value numeric, current_value numeric,                            -- ? returned raw; numeric assumed
  unit text, private boolean NOT NULL DEFAULT false, created_by uuid, created_at timestamptz, updated_at timestamptz,
  archived_at timestamptz, revision integer);
CREATE TABLE goal_projects (goal_id uuid, project_id uuid, workspace_id uuid, created_at timestamptz);   -- goalLinkScope: a.workspace_id, a.goal_id
CREATE TABLE goal_routines (goal_id uuid, routine_id uuid, workspace_id uuid, created_at timestamptz);
CREATE TABLE goal_tasks (goal_id uuid, task_id uuid, workspace_id uuid, created_at timestamptz);
CREATE TABLE task_assignees (task_id uuid, account_id uuid, assigned_at timestamptz);
CREATE TABLE project_assignees (project_id uuid, account_id uuid, assigned_at timestamptz);
CREATE TABLE routine_assignees (routine_id uuid, account_id uuid, assigned_at timestamptz);
CREATE TABLE routine_task_assignees (routine_task_id uuid, account_id uuid, assigned_at timestamptz,
  turn_position smallint);                                                -- NULL::smallint AS turn_position
-- An access-list entry always names its item, its account and a level: the read rules and the link
-- keys read them as given.
CREATE TABLE project_access (id uuid PRIMARY KEY DEFAULT gen_random_uuid(), project_id uuid NOT NULL,
  account_id uuid NOT NULL, level access_level NOT NULL, created_by uuid, created_at timestamptz,
  UNIQUE (project_id, account_id));                                       -- ON CONFLICT (project_id,account_id)
CREATE TABLE item_access (id uuid PRIMARY KEY DEFAULT gen_random_uuid(), task_id uuid, routine_id uuid, goal_id uuid,
  document_id uuid, category_id uuid, account_id uuid NOT NULL, level access_level NOT NULL, created_by uuid,
  created_at timestamptz);
CREATE UNIQUE INDEX ON item_access(task_id, account_id) WHERE task_id IS NOT NULL;          -- ON CONFLICT ... WHERE task_id IS NOT NULL
CREATE UNIQUE INDEX ON item_access(routine_id, account_id) WHERE routine_id IS NOT NULL;
CREATE UNIQUE INDEX ON item_access(goal_id, account_id) WHERE goal_id IS NOT NULL;
CREATE UNIQUE INDEX ON item_access(document_id, account_id) WHERE document_id IS NOT NULL;
CREATE UNIQUE INDEX ON item_access(category_id, account_id) WHERE category_id IS NOT NULL;  -- not a conflict target; assumed
CREATE TABLE work_dependencies (id uuid PRIMARY KEY, workspace_id uuid, dependent_task_id uuid, dependent_project_id uuid,
  prerequisite_task_id uuid, prerequisite_project_id uuid, created_by uuid, created_at timestamptz);
CREATE TABLE project_templates (id uuid PRIMARY KEY, workspace_id uuid, name text, restricted boolean NOT NULL DEFAULT false, latest_version integer,
  created_by uuid, created_at timestamptz, updated_at timestamptz, archived_at timestamptz);
CREATE TABLE project_template_versions (template_id uuid, version integer,
  snapshot jsonb, blanks jsonb, dated boolean,                            -- ? export only
  anchor_name text, saved_at timestamptz);
CREATE TABLE project_template_access (template_id uuid, account_id uuid);  -- no level: see conflict 1
CREATE TABLE documents (id uuid PRIMARY KEY, workspace_id uuid, created_by uuid, title text, title_norm text,
  format document_format,                                                 -- "an enumerated type"; d.format='markdown'
  content text, content_characters integer, content_lines integer, table_rows integer, table_columns integer,
  table_ragged_rows integer, revision integer, history_characters integer, history_changes integer,
  references_omitted integer,                                             -- ? integer or boolean: only selected
  private boolean NOT NULL DEFAULT false, created_at timestamptz, updated_at timestamptz, archived_at timestamptz);
CREATE TABLE document_links (id uuid PRIMARY KEY, document_id uuid,
  workspace_id uuid,                                                      -- nullable: compared IS NOT DISTINCT FROM
  kind document_place_kind, project_id uuid, goal_id uuid, task_id uuid, routine_id uuid, target_workspace_id uuid,
  category_id uuid, created_by uuid, created_at timestamptz);
CREATE TABLE document_references (id uuid PRIMARY KEY, source_document_id uuid, workspace_id uuid, target_title text,
  target_title_norm text, target_document_id uuid, created_at timestamptz);
CREATE TABLE document_changes (id uuid PRIMARY KEY, document_id uuid, revision integer, kind text, changed_by uuid,
  changed_at timestamptz, at_char integer, new_length integer, length_after integer, old_title text, new_title text,
  old_text text, new_text text, reverted_to integer /* ? */);
CREATE TABLE notes (id uuid PRIMARY KEY, workspace_id uuid,
  kind text, target_kind text, visibility text, author_kind text,         -- ? enums or text: all read through ::text
  body text, task_id uuid, project_id uuid, milestone_id uuid, routine_id uuid, routine_step_id uuid, goal_id uuid,
  target_workspace_id uuid, created_by uuid, pinned_at timestamptz, edited_at timestamptz, archived_at timestamptz,
  archived_by uuid, created_at timestamptz, updated_at timestamptz, revision integer);
CREATE TABLE task_activity (id uuid PRIMARY KEY, task_id uuid, task_revision integer, account_id uuid,
  kind text /* ? enum: 'completed' */, recorded_at timestamptz, effective_date date, original_date date,
  timezone_at_recording text, date_source text, withdrawn boolean, updated_at timestamptz, revision integer);
CREATE TABLE workspace_activity (id uuid PRIMARY KEY, workspace_id uuid,
  seq bigint,                                                             -- $5::bigint cursor
  kind text /* ? enum */, account_id uuid, member_id uuid, quiet boolean, recorded_at timestamptz,
  application_id smallint, session_id uuid, session_basis text, open_to_members boolean, task_id uuid, project_id uuid,
  milestone_id uuid, routine_id uuid, routine_step_id uuid, goal_id uuid, document_id uuid, note_id uuid,
  category_id uuid, verdict_id uuid, from_project_id uuid, from_status_id uuid, to_status_id uuid, format_loop text,
  format_cleared boolean, role_from text, role_to text, turn_date date, category_change text, hook_moment text,
  hook_change text);                                                      -- the COALESCE(..,'') columns MUST be text
CREATE TABLE workspace_activity_addressees (activity_id uuid, account_id uuid, reason text, items integer);
CREATE TABLE workspace_activity_people (activity_id uuid, account_id uuid, change text,
  level access_level);                                                    -- COALESCE(p.level::text,'')
CREATE TABLE inbox_preferences (account_id uuid PRIMARY KEY, mode text,
  tips boolean, releases boolean, tip_days integer, report_days integer, information_days integer,
  suggestion_days integer);                                               -- ? all export only
CREATE TABLE inbox_items (id uuid PRIMARY KEY, workspace_id uuid, category_id uuid, recipient_id uuid, agent_id uuid,
  sender_id uuid, kind text, body text, created_at timestamptz, revision integer, is_read boolean,
  presented boolean,                                                      -- ? only selected
  wake_at timestamptz, outcome text, review_at timestamptz, handled_by uuid, handled_at timestamptz, reason text,
  forwarded boolean, source_task_id uuid, task_id uuid, gate_revision integer);
CREATE TABLE registry_entries (id uuid PRIMARY KEY, workspace_id uuid, category_id uuid, supervisor_id uuid, paused boolean);
CREATE TABLE task_routes (task_id uuid, route_revision integer, destination_id uuid,
  action text,                                                            -- 'withdraw','move','defer','approve'
  task_revision integer, eligible_after timestamptz, decided_at timestamptz, PRIMARY KEY (task_id, route_revision));
CREATE TABLE project_queues (id uuid PRIMARY KEY, workspace_id uuid, category_id uuid, name text, revision integer,
  paused boolean, assignee_id uuid, agent_id uuid, assigned_by uuid, assigned_at timestamptz,
  worker_mode text, stage text,                                           -- MUST be text: COALESCE(q.stage,'')
  destination_ids uuid[] /* q.destination_ids::text[] */, dispatcher_hash text /* ? */, dispatcher_until timestamptz,
  dispatcher_revision integer);
CREATE TABLE project_queue_entries (queue_id uuid, project_id uuid, position integer, paused boolean);
CREATE TABLE work_sessions (id uuid PRIMARY KEY, account_id uuid, application_id smallint, agent_name text,
  workspace_id uuid, project_id uuid, goal_id uuid, routine_id uuid, task_id uuid, opened_at timestamptz,
  last_opened_at timestamptz, last_active_at timestamptz, created_at timestamptz);   -- : at most one item column
CREATE TABLE agent_sessions (session_id uuid, worker_queue uuid);
CREATE TABLE work_claims (id uuid PRIMARY KEY, account_id uuid, workspace_id uuid, task_id uuid, routine_task_id uuid,
  on_date date, token_hash text, lease_minutes integer /* make_interval(mins => ...) */, renewed_at timestamptz,
  from_seq bigint);                                                       -- one claim per task / per (step, day) assumed
CREATE UNIQUE INDEX ON work_claims(task_id) WHERE task_id IS NOT NULL;     -- the lease is one row per task
CREATE UNIQUE INDEX ON work_claims(routine_task_id, on_date) WHERE routine_task_id IS NOT NULL;  -- and per (step, day)
CREATE TABLE daily_plans (account_id uuid, day date, revision integer, saved_at timestamptz);
CREATE TABLE plan_intentions (account_id uuid, day date, position integer, title text, task_id uuid);
CREATE TABLE journal_entries (id uuid PRIMARY KEY, account_id uuid, entry_date date, body text,
  mood text, prompt text, trigger text, review text, adjustment text,     -- ? export only
  agent_visible boolean, created_at timestamptz, updated_at timestamptz, archived_at timestamptz, revision integer);
CREATE TABLE journal_document_mentions (id uuid PRIMARY KEY, journal_entry_id uuid, account_id uuid, target_title text,
  target_title_norm text, target_document_id uuid, created_at timestamptz);
CREATE TABLE life_areas (id uuid PRIMARY KEY, account_id uuid, name text, position integer, archived_at timestamptz,
  created_at timestamptz, updated_at timestamptz);
CREATE TABLE life_area_filings (id uuid PRIMARY KEY DEFAULT gen_random_uuid(), account_id uuid, life_area_id uuid,
  kind life_area_item_kind, workspace_id uuid, project_id uuid, routine_id uuid, goal_id uuid, task_id uuid,
  filed_at timestamptz);
CREATE UNIQUE INDEX ON life_area_filings(account_id, workspace_id) WHERE workspace_id IS NOT NULL;  -- conflict targets
CREATE UNIQUE INDEX ON life_area_filings(account_id, project_id) WHERE project_id IS NOT NULL;
CREATE UNIQUE INDEX ON life_area_filings(account_id, routine_id) WHERE routine_id IS NOT NULL;
CREATE UNIQUE INDEX ON life_area_filings(account_id, goal_id) WHERE goal_id IS NOT NULL;
CREATE UNIQUE INDEX ON life_area_filings(account_id, task_id) WHERE task_id IS NOT NULL;
-- The export readers scan these columns as plain values (only times and the optional texts may be NULL).
CREATE TABLE personal_hooks (account_id uuid NOT NULL, moment text NOT NULL,
  position smallint NOT NULL /* "a 16-bit integer" */, body text NOT NULL, revision integer NOT NULL, updated_at timestamptz, application_id smallint);
CREATE TABLE workspace_hooks (id uuid PRIMARY KEY, workspace_id uuid, moment text, position smallint /* ? */, body text,
  revision integer, set_by uuid, set_by_role text, set_at timestamptz);
CREATE TABLE workspace_loop_formats (workspace_id uuid, loop text, body text, set_by uuid, set_by_role text,
  set_at timestamptz, revision integer);
CREATE TABLE memories (id uuid PRIMARY KEY, account_id uuid NOT NULL, family_id uuid NOT NULL, replaces_id uuid,
  content text, source text NOT NULL, decay text NOT NULL, until date /* ? m.until::text: date or timestamptz */,
  state text NOT NULL, confirmed_at timestamptz, created_at timestamptz, replaced_at timestamptz,
  forgotten_at timestamptz, revision integer NOT NULL, application_id smallint);
CREATE TABLE memory_portraits (account_id uuid PRIMARY KEY, state text NOT NULL, content text,
  drew_on uuid[],                                                         -- p.drew_on::text[]; NULL possible
  written_at timestamptz, cleared_at timestamptz, revision integer NOT NULL, application_id smallint);
CREATE TABLE setup_packs (id uuid PRIMARY KEY, code text, follows_pack_id uuid);
CREATE TABLE setup_pack_versions (pack_id uuid, version integer, title text);
CREATE TABLE setup_loads (id uuid PRIMARY KEY, account_id uuid, pack_id uuid, version integer, workspace_id uuid,
  project_id uuid, consent_note text, loaded_at timestamptz, announced_at timestamptz, undone_at timestamptz,
  builtin boolean);
CREATE TABLE setup_load_items (load_id uuid, kind text, item_id uuid, local_key text);
CREATE TABLE business_interviews (account_id uuid PRIMARY KEY, status text, consent_at timestamptz,
  consent_version text /* ? */, answers jsonb /* ? */, revision integer, created_at timestamptz, updated_at timestamptz,
  finished_at timestamptz, pack_code text, pack_ready_at timestamptz, operator_reads boolean, operator_read_at timestamptz);
CREATE TABLE business_interview_offers (account_id uuid PRIMARY KEY, declines integer, last_declined_on date,
  updated_at timestamptz);
CREATE TABLE readiness_marks (account_id uuid, step text, marked_at timestamptz);
CREATE TABLE mail_outbox (id uuid PRIMARY KEY, account_id uuid, kind text, state text, reason text, created_at timestamptz,
  finished_at timestamptz);
CREATE TABLE mail_preferences (account_id uuid, kind text /* MUST be text  */, enabled boolean,
  updated_at timestamptz);

-- Indexes: the lookups of one person's page or one item, which would otherwise read a whole table.
-- Each names statements whose plans use it (bench/store measures them; its plans file names them all).
CREATE INDEX memberships_account ON memberships(account_id);                 -- listWhoSeesWorkspace, listInvolvedAccess, listTiedReaders
CREATE INDEX memberships_workspace_account ON memberships(workspace_id, account_id);  -- every read rule: taskWorkRules, listTodayTasks, countTodayAll
CREATE INDEX tasks_workspace ON tasks(workspace_id);                         -- taskWorkRules, heldTaskIds, listUnpickedSharedTasks, listTodayTasks
CREATE INDEX tasks_project ON tasks(project_id) WHERE project_id IS NOT NULL;   -- taskLinesOf, countOpenProjectTasks, listQueueWork, listCategoryItemsPage
CREATE INDEX tasks_category ON tasks(category_id) WHERE category_id IS NOT NULL; -- countCategoryItems, listCategoryItemsPage, insertCategoryGrants, countCategoryGrants
CREATE INDEX tasks_created_by ON tasks(created_by);                         -- ownershipByTable, noteTargets, ownRestrictedCounts, exportKinds tasks
CREATE INDEX task_assignees_task ON task_assignees(task_id);                 -- taskWorkRules, taskListWorkRules, heldProjectFilter, listUnpickedSharedTasks
CREATE INDEX task_assignees_account ON task_assignees(account_id);           -- taskHeldOrPersonal, heldTaskIds, listTodayTasks, countTodayHeld, listMembers
CREATE INDEX task_activity_task ON task_activity(task_id);                   -- countTodayHeld, countTodayAll
CREATE INDEX task_activity_account_day ON task_activity(account_id, effective_date);  -- countTodayHeld, countTodayAll, exportKinds task_activity
CREATE INDEX item_access_account ON item_access(account_id);                 -- listUnpickedSharedTasks, countTodayAll, inboxFrom, taskSorts
CREATE INDEX project_milestones_project ON project_milestones(project_id);   -- noteTargets milestone, ownershipByTable, exportKinds project_milestones
CREATE INDEX project_assignees_project ON project_assignees(project_id);     -- projectWorkRules, listAudience, exportKinds projects
CREATE INDEX routine_tasks_routine ON routine_tasks(routine_id);             -- leaveRules, listUnableToChange, listMembers, listImplicitReaders
CREATE INDEX routine_assignees_routine ON routine_assignees(routine_id);     -- routineWorkRules, listAudience, exportKinds routines
CREATE INDEX routine_task_assignees_step ON routine_task_assignees(routine_task_id);  -- stepColumns, listAudience, listAssigneePairs, listTiedReaders
CREATE INDEX routine_task_completions_step_day ON routine_task_completions(routine_task_id, completed_on);  -- routineInPlay, leaveRules, countCreatedInside
CREATE INDEX goal_tasks_goal ON goal_tasks(goal_id);                         -- taskLinesOf goal, countGoalLinksElsewhere, exportKinds goal_tasks
CREATE INDEX goal_tasks_task ON goal_tasks(task_id);                         -- listTodayTasks, findResumableSession
CREATE INDEX goal_projects_project ON goal_projects(project_id);             -- listTodayTasks, findResumableSession
CREATE INDEX goal_routines_routine ON goal_routines(routine_id);             -- findResumableSession
CREATE INDEX work_dependencies_dependent ON work_dependencies(dependent_task_id);        -- pickRoutedTask, listProjectQueueEntries, crossingDependencies
CREATE INDEX work_dependencies_prerequisite ON work_dependencies(prerequisite_task_id);  -- crossingDependencies
CREATE INDEX documents_workspace_title ON documents(workspace_id, title_norm);  -- referenceTarget, mentionTarget, listDocumentBacklinks, listDocumentMentions
CREATE INDEX document_links_document ON document_links(document_id);         -- the document rules: readDocumentRow, documentColumns, listMembers, ownRestrictedCounts
CREATE INDEX document_links_project ON document_links(project_id) WHERE project_id IS NOT NULL;  -- documentPlaces, listLinkedDocuments, listImplicitReaders
CREATE INDEX document_links_task ON document_links(task_id) WHERE task_id IS NOT NULL;           -- documentPlaces, itemLinkConditions, listInvolvedAccess
CREATE INDEX document_links_goal ON document_links(goal_id) WHERE goal_id IS NOT NULL;           -- documentPlaces, itemLinkConditions, countCreatedInside
CREATE INDEX document_links_routine ON document_links(routine_id) WHERE routine_id IS NOT NULL;  -- documentPlaces, itemLinkConditions, countCreatedInside
CREATE INDEX document_links_category ON document_links(category_id) WHERE category_id IS NOT NULL;  -- countCategoryGrants, listCategoryDocumentKeepers, listPrivateFiledItems
CREATE INDEX document_references_source ON document_references(source_document_id);  -- listDocumentReferences, exportKinds document_references
CREATE INDEX document_changes_document ON document_changes(document_id, revision);   -- exportKinds document_changes
CREATE INDEX notes_task ON notes(task_id) WHERE task_id IS NOT NULL;         -- taskSorts, listTodayTasks (a task's notes)
CREATE INDEX notes_step ON notes(routine_step_id) WHERE routine_step_id IS NOT NULL;  -- stepColumns
CREATE INDEX workspace_activity_workspace_seq ON workspace_activity(workspace_id, seq);  -- listCategoryListChanges, listSessionActivity, exportKinds activity
CREATE INDEX workspace_activity_task ON workspace_activity(task_id) WHERE task_id IS NOT NULL;  -- taskClaimLease, listQueueWork, pickRoutedTask, listTodayTasks
CREATE INDEX workspace_activity_addressees_activity ON workspace_activity_addressees(activity_id);  -- listSessionActivity
CREATE INDEX inbox_items_recipient ON inbox_items(recipient_id);             -- exportKinds inbox_items
CREATE INDEX daily_plans_account_day ON daily_plans(account_id, day);        -- listTodayTasks, countOwnSaves, exportKinds daily_plans
CREATE INDEX journal_entries_account_day ON journal_entries(account_id, entry_date);  -- countOwnSaves, exportKinds journal_entries
CREATE INDEX work_sessions_account ON work_sessions(account_id);             -- findResumableSession, listWorkSessions, exportKinds work_sessions
