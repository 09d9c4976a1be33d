// The demo planning service of server.mjs --demo: one user, one Personal workspace, kept in memory
// and forgotten when the process ends. No access rules, no shared workspaces.
//
// Served tools and what they honour:
//   velkin_status       mode "local-demo", server_version, workflow_versions, limits
//   get_profile         the profile with its revision; day.date is `date` or today in UTC
//   list_workspaces     the Personal workspace (limit, cursor)
//   list_task_statuses  the workspace's four default statuses and the set's revision
//   list_tasks          query, include_archived, statuses, meanings, project_id, workspace_id,
//                       due_from, due_through, undated, sort (created, newest, due), limit, cursor;
//                       other arguments are accepted and ignored
//   get_task, create_task (replayed by request_key), update_task, set_task_status, set_task_archived
//   list_projects       statuses, include_archived, query, workspace_id, limit, cursor
//   create_project (replayed by request_key), update_project
//   list_events         the events of the changes above, seeded ones first, as a long poll that a
//                       change ends at once; a call without `after` starts at the first event, so a
//                       new follower prints what the demo did so far. kinds, workspace_ids and
//                       project_id narrow the events; each subscription target gets a state.
// Every change checks expected_revision. Refusals are tool errors in the service's text form with a
// JSON error block: code, reason, reference and data.
import { createHash, randomBytes, randomUUID } from 'node:crypto';

const CLASS_TEXT = {
  invalid_input: 'invalid input',
  not_found: 'not found',
  conflict: 'revision or request key conflict',
  not_possible: 'not possible',
};

class Refusal extends Error {
  constructor(code, reason, detail, data = {}) {
    super(detail ? `${CLASS_TEXT[code]}: ${detail}` : CLASS_TEXT[code]);
    this.code = code;
    this.reason = reason;
    this.data = data;
  }
}

const invalid = (detail, data) => new Refusal('invalid_input', 'invalid_field', detail, data);
const notFound = (kind, id) => new Refusal('not_found', 'not_found', kind, { kind, id });

function refusalResult(r) {
  const reference = randomBytes(16).toString('hex');
  const text = `${r.message} (code=${r.code}, reason=${r.reason}, reference=${reference})`;
  const block = JSON.stringify({ error: { code: r.code, reason: r.reason, reference, data: r.data } });
  return { content: [{ type: 'text', text }, { type: 'text', text: block }], isError: true };
}

function answer(value) {
  return { content: [{ type: 'text', text: JSON.stringify(value) }], structuredContent: value };
}

// Argument readers: each refuses a value of the wrong shape.
const chars = (s) => [...s].length;

function text(args, key, { required = false, min = 0, max = Infinity } = {}) {
  const v = args[key];
  if (v === undefined || v === null) {
    if (required) throw invalid(`${key} is required`);
    return undefined;
  }
  if (typeof v !== 'string') throw invalid(`${key} must be a text`);
  const n = chars(v);
  if (n < min || n > max) throw invalid(`${key} takes ${min} to ${max} characters`);
  return v;
}

function isDate(s) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(s);
  if (!m) return false;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
  return d.getUTCFullYear() === Number(m[1]) && d.getUTCMonth() === Number(m[2]) - 1 && d.getUTCDate() === Number(m[3]);
}

function date(args, key) {
  const v = text(args, key);
  if (v !== undefined && !isDate(v)) throw invalid(`${key} must be a YYYY-MM-DD day`);
  return v;
}

function integer(args, key, { required = false, min = -Infinity, max = Infinity } = {}) {
  const v = args[key];
  if (v === undefined || v === null) {
    if (required) throw invalid(`${key} is required`);
    return undefined;
  }
  if (!Number.isInteger(v) || v < min || v > max) throw invalid(`${key} must be a whole number from ${min} to ${max}`);
  return v;
}

function flag(args, key) {
  const v = args[key];
  if (v === undefined || v === null) return false;
  if (typeof v !== 'boolean') throw invalid(`${key} must be true or false`);
  return v;
}

function texts(args, key, max) {
  const v = args[key];
  if (v === undefined || v === null) return [];
  if (!Array.isArray(v) || v.some((s) => typeof s !== 'string')) throw invalid(`${key} must be a list of texts`);
  if (v.length > max) throw invalid(`${key} takes at most ${max} values`);
  return v;
}

// A patch field: absent (undefined), null, or a value.
function patch(args, key, read) {
  if (!(key in args)) return undefined;
  if (args[key] === null) return null;
  return read(args, key);
}

// Sets each given patch value (undefined is omitted) on the row; the keys that changed.
function applied(row, values) {
  const changed = [];
  for (const [key, value] of Object.entries(values)) {
    if (value === undefined || row[key] === value) continue;
    row[key] = value;
    changed.push(key);
  }
  return changed;
}

const MEANINGS = ['not_started', 'started', 'done', 'cancelled'];
const today = () => new Date().toISOString().slice(0, 10);
const now = () => new Date().toISOString();
const dayFromToday = (days) => new Date(Date.now() + days * 86400000).toISOString().slice(0, 10);

// Paging over a list: the cursor carries the offset and a digest of the other arguments.
function paged(rows, args, { defaultLimit = 50 } = {}) {
  const limit = integer(args, 'limit', { min: 0, max: 100 }) || defaultLimit;
  const rest = { ...args };
  delete rest.cursor;
  delete rest.limit;
  delete rest.work_session;
  const digest = createHash('sha256').update(JSON.stringify(rest, Object.keys(rest).sort())).digest('hex').slice(0, 16);
  let offset = 0;
  const cursor = text(args, 'cursor');
  if (cursor !== undefined && cursor !== '') {
    let parsed;
    try {
      parsed = JSON.parse(Buffer.from(cursor, 'base64url').toString('utf8'));
    } catch {
      parsed = null;
    }
    if (!parsed || !Number.isInteger(parsed.o) || parsed.o < 0 || typeof parsed.d !== 'string') {
      throw new Refusal('invalid_input', 'cursor_invalid', 'the cursor is not one this list gave');
    }
    if (parsed.d !== digest) {
      throw new Refusal('invalid_input', 'cursor_mismatch', 'the cursor belongs to a list with other arguments');
    }
    offset = parsed.o;
  }
  const page = rows.slice(offset, offset + limit);
  const more = offset + page.length < rows.length;
  const result = { rows: page, has_more: more };
  if (more) result.next_cursor = Buffer.from(JSON.stringify({ o: offset + page.length, d: digest })).toString('base64url');
  return result;
}

function listResult(key, page) {
  const out = { [key]: page.rows, has_more: page.has_more };
  if (page.next_cursor) out.next_cursor = page.next_cursor;
  return out;
}

export function createDemo({ limits, serverVersion }) {
  const instance = randomBytes(4).toString('hex');
  const user = { id: 'e0000000-0000-4000-8000-000000000001', display_name: 'Demo User', email: 'demo@example.invalid' };
  const workspace = {
    id: 'a0000000-0000-4000-8000-000000000001',
    name: 'Personal',
    kind: 'personal',
    role: 'owner',
    member_count: 1,
    revision: 1,
  };
  const statusSet = {
    revision: 1,
    statuses: [
      { id: 'd0000000-0000-4000-8000-000000000001', label: 'To do', meaning: 'not_started' },
      { id: 'd0000000-0000-4000-8000-000000000002', label: 'In progress', meaning: 'started' },
      { id: 'd0000000-0000-4000-8000-000000000003', label: 'Done', meaning: 'done' },
      { id: 'd0000000-0000-4000-8000-000000000004', label: "Won't do", meaning: 'cancelled' },
    ],
  };
  const profile = {
    display_name: user.display_name,
    email: user.email,
    timezone: 'UTC',
    planning_preferences: null,
    current_focus: null,
    reflection_cadence: 'normal',
    morning_instructions: null,
    evening_instructions: null,
    memory_instructions: null,
    revision: 1,
  };
  const projects = new Map();
  const tasks = new Map();
  const createdTasks = new Map();
  const createdProjects = new Map();
  const events = [];
  const waiters = new Set();

  function emit(kind, fields) {
    events.push({ seq: events.length + 1, kind, at: now(), workspace_id: workspace.id, account_id: user.id, ...fields });
    for (const wake of [...waiters]) wake();
  }

  const statusOf = (id) => statusSet.statuses.find((s) => s.id === id);
  const defaultStatus = (meaning) => statusSet.statuses.find((s) => s.meaning === meaning);

  function taskRow(t) {
    const s = statusOf(t.status_id);
    return {
      id: t.id,
      title: t.title,
      note: t.note,
      due_date: t.due_date,
      workspace_id: t.workspace_id,
      project_id: t.project_id,
      milestone_id: null,
      status: { id: s.id, label: s.label, meaning: s.meaning },
      archived: t.archived,
      completed_on: t.completed_on,
      revision: t.revision,
      created_at: t.created_at,
      last_activity_at: t.last_activity_at,
    };
  }

  function projectRow(p) {
    const inside = [...tasks.values()].filter((t) => t.project_id === p.id && !t.archived);
    const meaning = (t) => statusOf(t.status_id).meaning;
    return {
      id: p.id,
      workspace_id: p.workspace_id,
      name: p.name,
      description: p.description,
      status: p.status,
      start_date: p.start_date,
      archived: p.archived,
      revision: p.revision,
      created_at: p.created_at,
      milestones: [],
      open_tasks: inside.filter((t) => ['not_started', 'started'].includes(meaning(t))).length,
      done_tasks: inside.filter((t) => meaning(t) === 'done').length,
    };
  }

  function addProject(fields) {
    const at = now();
    const p = {
      id: fields.id ?? randomUUID(),
      workspace_id: workspace.id,
      name: fields.name,
      description: fields.description ?? null,
      status: 'active',
      start_date: fields.start_date ?? null,
      archived: false,
      revision: 1,
      created_at: at,
    };
    projects.set(p.id, p);
    emit('project_created', { project_id: p.id, name: p.name });
    return p;
  }

  function addTask(fields) {
    const at = now();
    const t = {
      id: fields.id ?? randomUUID(),
      title: fields.title,
      note: fields.note ?? null,
      due_date: fields.due_date ?? null,
      workspace_id: workspace.id,
      project_id: fields.project_id ?? null,
      status_id: fields.status_id ?? defaultStatus('not_started').id,
      archived: false,
      completed_on: null,
      revision: 1,
      created_at: at,
      last_activity_at: at,
    };
    tasks.set(t.id, t);
    emit('task_created', { task_id: t.id, project_id: t.project_id, title: t.title });
    return t;
  }

  // A status move, with its event; the caller has checked the revision.
  function moveStatus(t, s, day) {
    const was = statusOf(t.status_id).meaning;
    if (t.status_id === s.id) return false;
    t.status_id = s.id;
    t.revision++;
    t.last_activity_at = now();
    const fields = { task_id: t.id, project_id: t.project_id, title: t.title, status: s.label };
    if (s.meaning === 'done') {
      t.completed_on = day ?? today();
      emit('task_completed', { ...fields, date: t.completed_on });
    } else if (was === 'done') {
      t.completed_on = null;
      emit('task_reopened', { ...fields, date: day ?? today() });
    } else {
      emit('task_updated', { ...fields, changes: ['status'] });
    }
    return true;
  }

  // Seeded rows, so that the first list is not empty.
  const shed = addProject({
    id: 'b0000000-0000-4000-8000-000000000001',
    name: 'Garden shed',
    description: 'Build a small shed at the end of the garden.',
  });
  addTask({
    id: 'c0000000-0000-4000-8000-000000000001',
    title: 'Order the timber',
    due_date: dayFromToday(7),
    project_id: shed.id,
  });
  addTask({
    id: 'c0000000-0000-4000-8000-000000000002',
    title: 'Sketch the floor plan',
    note: 'Two by three metres, door on the long side.',
    project_id: shed.id,
    status_id: defaultStatus('started').id,
  });
  const card = addTask({ id: 'c0000000-0000-4000-8000-000000000003', title: 'Renew the library card' });
  moveStatus(card, defaultStatus('done'), dayFromToday(-1));

  function taskFor(args) {
    const id = text(args, 'task_id', { required: true });
    const t = tasks.get(id);
    if (!t) throw notFound('task', id);
    return t;
  }

  function checkRevision(row, kind, args) {
    const expected = integer(args, 'expected_revision', { required: true, min: 0 });
    if (expected !== row.revision) {
      throw new Refusal(
        'conflict',
        'stale_revision',
        `the ${kind} is at revision ${row.revision}, not ${expected}`,
        { kind, id: row.id, revision: row.revision },
      );
    }
  }

  function checkWorkspace(args) {
    const id = text(args, 'workspace_id');
    if (id !== undefined && id !== workspace.id) throw notFound('workspace', id);
  }

  function onlyShared(args, keys) {
    for (const key of keys) {
      if (args[key] !== undefined && args[key] !== null) throw invalid(`${key} applies only in a shared workspace`);
    }
  }

  // A status of the workspace by id or label (labels ignore case).
  function statusNamed(value) {
    const want = value.trim().toLowerCase();
    const s = statusSet.statuses.find((x) => x.id === value || x.label.toLowerCase() === want);
    if (!s) throw new Refusal('invalid_input', 'unknown_task_status', `the workspace has no status ${value}`, { status: value });
    return s;
  }

  function replay(seen, args, key, same) {
    const earlier = seen.get(key);
    if (!earlier) return undefined;
    if (!same(earlier)) {
      throw new Refusal('conflict', 'request_key_reused', 'the request key was used for other content', { request_key: key });
    }
    return earlier;
  }

  const tools = {
    velkin_status() {
      return {
        mode: 'local-demo',
        server_version: serverVersion,
        workflow_versions: { morning: '1', evening: '1' },
        limits: limits(),
      };
    },

    get_profile(args) {
      const day = date(args, 'date') ?? today();
      return { profile: { ...profile }, day: { date: day, timezone: profile.timezone } };
    },

    list_workspaces(args) {
      return listResult('workspaces', paged([workspace], args));
    },

    list_task_statuses(args) {
      const id = text(args, 'workspace_id', { required: true });
      if (id !== workspace.id) throw notFound('workspace', id);
      const count = (s) => [...tasks.values()].filter((t) => t.status_id === s.id && !t.archived).length;
      return {
        workspace_id: workspace.id,
        revision: statusSet.revision,
        statuses: statusSet.statuses.map((s, i) => ({
          ...s,
          position: i + 1,
          is_default: true,
          tasks_count: count(s),
        })),
      };
    },

    list_tasks(args) {
      const query = text(args, 'query', { max: 200 })?.toLowerCase();
      const archived = flag(args, 'include_archived');
      const statuses = texts(args, 'statuses', 12).map(statusNamed);
      const meanings = texts(args, 'meanings', 4);
      for (const m of meanings) if (!MEANINGS.includes(m)) throw invalid(`meanings takes ${MEANINGS.join(', ')}`);
      const project = text(args, 'project_id');
      const from = date(args, 'due_from');
      const through = date(args, 'due_through');
      const undated = flag(args, 'undated');
      if (undated && (from || through)) throw invalid('undated goes with neither due_from nor due_through');
      const sort = text(args, 'sort') ?? 'created';
      if (!['created', 'newest', 'due', 'last_activity'].includes(sort)) throw invalid('sort is created, newest, due or last_activity');
      const inWorkspace = text(args, 'workspace_id');

      let rows = [...tasks.values()].filter((t) => {
        const s = statusOf(t.status_id);
        if (t.archived && !archived) return false;
        if (query && !t.title.toLowerCase().includes(query) && !(t.note ?? '').toLowerCase().includes(query)) return false;
        if (statuses.length && !statuses.some((x) => x.id === s.id)) return false;
        if (meanings.length && !meanings.includes(s.meaning)) return false;
        if (project !== undefined && t.project_id !== project) return false;
        if (inWorkspace !== undefined && t.workspace_id !== inWorkspace) return false;
        if (undated && t.due_date) return false;
        if ((from || through) && !t.due_date) return false;
        if (from && t.due_date < from) return false;
        if (through && t.due_date > through) return false;
        return true;
      });
      if (sort === 'newest') rows.reverse();
      if (sort === 'due') rows = rows.filter((t) => t.due_date).sort((a, b) => a.due_date.localeCompare(b.due_date)).concat(rows.filter((t) => !t.due_date));
      if (sort === 'last_activity') rows.sort((a, b) => b.last_activity_at.localeCompare(a.last_activity_at));
      const page = paged(rows, args);
      page.rows = page.rows.map(taskRow);
      return listResult('tasks', page);
    },

    get_task(args) {
      const t = taskFor(args);
      return { task: { ...taskRow(t), dependencies: [], notes: { count: 0, latest: [] } } };
    },

    create_task(args) {
      const title = text(args, 'title', { required: true, min: 1, max: 200 });
      const note = text(args, 'note', { max: 4000 });
      const due = date(args, 'due_date');
      const key = text(args, 'request_key', { required: true, min: 1, max: 128 });
      const project = text(args, 'project_id');
      if (text(args, 'milestone_id') !== undefined) {
        if (project === undefined) throw invalid('milestone_id needs project_id');
        throw notFound('milestone', args.milestone_id);
      }
      checkWorkspace(args);
      onlyShared(args, ['assigned_to', 'private', 'share_with', 'category_id']);
      const given = text(args, 'status');
      const content = JSON.stringify([title, note, due, project, given]);
      const earlier = replay(createdTasks, args, key, (e) => e.content === content);
      if (earlier) return { task: taskRow(tasks.get(earlier.id)), replayed: true };
      if (project !== undefined && !projects.has(project)) throw notFound('project', project);
      let status = defaultStatus('not_started');
      if (given !== undefined) {
        status = statusNamed(given);
        if (!['not_started', 'started'].includes(status.meaning)) {
          throw new Refusal('not_possible', 'closed_status_at_creation', 'a new task takes a not started or started status', {
            status: status.label,
          });
        }
      }
      const t = addTask({ title, note, due_date: due, project_id: project, status_id: status.id });
      createdTasks.set(key, { id: t.id, content });
      return { task: taskRow(t), replayed: false };
    },

    update_task(args) {
      const title = patch(args, 'title', (a, k) => text(a, k, { min: 1, max: 200 }));
      if (title === null) throw invalid('title cannot be cleared');
      const note = patch(args, 'note', (a, k) => text(a, k, { max: 4000 }));
      const due = patch(args, 'due_date', date);
      const project = patch(args, 'project_id', text);
      const milestone = patch(args, 'milestone_id', text);
      const t = taskFor(args);
      checkRevision(t, 'task', args);
      if (t.archived) throw new Refusal('not_possible', 'restore_first', 'the task is archived', { kind: 'task', id: t.id });
      if (project !== undefined && project !== null && !projects.has(project)) throw notFound('project', project);
      if (milestone !== undefined && milestone !== null) throw notFound('milestone', milestone);
      const changes = applied(t, { title, note, due_date: due, project_id: project });
      if (changes.length) {
        t.revision++;
        t.last_activity_at = now();
        emit('task_updated', { task_id: t.id, project_id: t.project_id, title: t.title, changes });
      }
      return { task: taskRow(t), changed: changes };
    },

    set_task_status(args) {
      const status = text(args, 'status');
      const meaning = text(args, 'meaning');
      const day = date(args, 'date');
      if ((status === undefined) === (meaning === undefined)) throw invalid('give one of status and meaning');
      if (meaning !== undefined && !MEANINGS.includes(meaning)) throw invalid(`meaning is ${MEANINGS.join(', ')}`);
      const t = taskFor(args);
      checkRevision(t, 'task', args);
      if (t.archived) throw new Refusal('not_possible', 'restore_first', 'the task is archived', { kind: 'task', id: t.id });
      const target = meaning !== undefined ? defaultStatus(meaning) : statusNamed(status);
      const changed = moveStatus(t, target, day);
      return { task: taskRow(t), changed };
    },

    set_task_archived(args) {
      if (typeof args.archived !== 'boolean') throw invalid('archived is required: true or false');
      const t = taskFor(args);
      checkRevision(t, 'task', args);
      if (t.archived !== args.archived) {
        t.archived = args.archived;
        t.revision++;
        t.last_activity_at = now();
        emit(t.archived ? 'task_archived' : 'task_restored', { task_id: t.id, project_id: t.project_id, title: t.title });
      }
      return { task: taskRow(t) };
    },

    list_projects(args) {
      const wanted = texts(args, 'statuses', 3);
      for (const s of wanted) if (!['active', 'paused', 'completed'].includes(s)) throw invalid('statuses takes active, paused or completed');
      const archived = flag(args, 'include_archived');
      const query = text(args, 'query', { max: 200 })?.toLowerCase();
      const inWorkspace = text(args, 'workspace_id');
      const rows = [...projects.values()].filter((p) => {
        if (p.archived && !archived) return false;
        if (wanted.length && !wanted.includes(p.status)) return false;
        if (query && !p.name.toLowerCase().includes(query) && !(p.description ?? '').toLowerCase().includes(query)) return false;
        if (inWorkspace !== undefined && p.workspace_id !== inWorkspace) return false;
        return true;
      });
      const page = paged(rows, args);
      page.rows = page.rows.map(projectRow);
      return listResult('projects', page);
    },

    create_project(args) {
      const name = text(args, 'name', { required: true, min: 1, max: 200 });
      const description = text(args, 'description', { max: 4000 });
      const start = date(args, 'start_date');
      const key = text(args, 'request_key', { required: true, min: 1, max: 128 });
      checkWorkspace(args);
      onlyShared(args, ['private', 'share_with', 'category_id']);
      const content = JSON.stringify([name, description, start]);
      const earlier = replay(createdProjects, args, key, (e) => e.content === content);
      if (earlier) return { project: projectRow(projects.get(earlier.id)), replayed: true };
      const p = addProject({ name, description, start_date: start });
      createdProjects.set(key, { id: p.id, content });
      return { project: projectRow(p), replayed: false };
    },

    update_project(args) {
      const name = patch(args, 'name', (a, k) => text(a, k, { min: 1, max: 200 }));
      if (name === null) throw invalid('name cannot be cleared');
      const description = patch(args, 'description', (a, k) => text(a, k, { max: 4000 }));
      const status = patch(args, 'status', text);
      if (status === null || (status !== undefined && !['active', 'paused', 'completed'].includes(status))) {
        throw invalid('status is active, paused or completed');
      }
      const start = patch(args, 'start_date', date);
      const id = text(args, 'project_id', { required: true });
      const p = projects.get(id);
      if (!p) throw notFound('project', id);
      checkRevision(p, 'project', args);
      if (p.archived) throw new Refusal('not_possible', 'restore_first', 'the project is archived', { kind: 'project', id });
      const changes = applied(p, { name, description, status, start_date: start });
      if (changes.length) {
        p.revision++;
        emit('project_updated', { project_id: p.id, name: p.name, changes });
      }
      return { project: projectRow(p), changed: changes };
    },
  };

  // The event stream: positions are "<instance>.<seq>", so a position from another run of the demo
  // is refused like any position the stream never gave.
  function position(seq) {
    return `${instance}.${seq}`;
  }

  function after(args) {
    if (args.after === undefined || args.after === null || args.after === '') return 0;
    const m = /^([0-9a-f]+)\.(0|[1-9][0-9]*)$/.exec(String(args.after));
    if (!m || m[1] !== instance || Number(m[2]) > events.length) {
      throw new Refusal('not_possible', 'position_invalid', 'the position is not one this stream gave; start again from now');
    }
    return Number(m[2]);
  }

  function eventPage(args, from, limit) {
    const kinds = texts(args, 'kinds', 20);
    const spaces = texts(args, 'workspace_ids', 20);
    const project = text(args, 'project_id');
    const picked = [];
    let last = from;
    for (const e of events.slice(from)) {
      if (picked.length === limit) break;
      last = e.seq;
      if (kinds.length && !kinds.includes(e.kind)) continue;
      if (spaces.length && !spaces.includes(e.workspace_id)) continue;
      if (project && e.project_id !== project) continue;
      picked.push(e);
    }
    return { picked, last, more: last < events.length };
  }

  function watched(targets) {
    return targets.map((t) => {
      const [kind, id] = t.split(':');
      return { state: (kind === 'workspace' || kind === 'inbox') && id === workspace.id ? 'watching' : 'unavailable' };
    });
  }

  async function listEvents(args, signal) {
    const reach = text(args, 'reach') ?? 'mine';
    if (!['mine', 'all'].includes(reach)) throw invalid('reach is mine or all');
    const targets = texts(args, 'subscriptions', 20);
    const limit = integer(args, 'limit', { min: 0, max: 100 }) || 100;
    const wait = Math.min(20, integer(args, 'wait_seconds', { min: 0 }) ?? 0);
    const from = after(args);
    let page = eventPage(args, from, limit);
    const deadline = Date.now() + wait * 1000;
    while (page.picked.length === 0 && Date.now() < deadline && !signal?.aborted) {
      await new Promise((resolve) => {
        const done = () => {
          clearTimeout(timer);
          waiters.delete(done);
          signal?.removeEventListener('abort', done);
          resolve();
        };
        const timer = setTimeout(done, deadline - Date.now());
        waiters.add(done);
        signal?.addEventListener('abort', done);
      });
      page = eventPage(args, page.last, limit);
    }
    const out = { events: page.picked, due: [], position: position(page.last), more: page.more };
    if (targets.length) out.subscriptions = watched(targets);
    return out;
  }

  return {
    tools: [...Object.keys(tools), 'list_events'],
    async call(name, args, extra) {
      try {
        if (name === 'list_events') return answer(await listEvents(args, extra.signal));
        return answer(tools[name](args));
      } catch (err) {
        if (err instanceof Refusal) return refusalResult(err);
        throw err;
      }
    },
  };
}
