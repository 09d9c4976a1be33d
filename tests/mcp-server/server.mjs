// An MCP server over streamable HTTP for the client's tests, built on the official SDK.
//
//   node server.mjs --port 0 [--json|--sse] [--tools list.json] [--page-size N] [--documents] [--events N]
//                   [--demo] [--serve [--client PATH]]
//
// Prints the port it listens on as the first line of standard output and ends when its standard
// input closes; with --serve it prints how to reach it instead and runs until it is stopped by a
// signal (Ctrl-C), whatever happens to its standard input. Besides the MCP endpoint at
// /mcp it serves:
//   GET /calls     the tool calls so far: [{"name", "arguments", "sessionId"}]
//   GET /requests  the HTTP requests to /mcp so far: method, JSON-RPC method and the headers the
//                  client sent
//   GET /reset     forgets every session (their ids then get 404), keeps the records
//
// With --documents, velkin_status, create_document, append_to_document and get_document are served
// by an in-memory document store (creations replay by request key, appends by document and request
// key; offsets and counts are in characters), controlled by:
//   GET /documents                       every document: {id: {text, revision, title, format}}
//   GET /documents/limits?content=N&call=N  the limits velkin_status states (default 100000, 1000)
//   GET /documents/fail?tool=T&after=N   the call of T after the next N fails once with a tool error
//   GET /documents/churn?id=D            from now on, D changes right after each first page of it
//
// With --events N, list_events serves a stream of N generated events, {"seq": 1..N, ...}, in pages of
// the call's "limit" (100 when absent) with the position "e<events so far>". A call without "after"
// starts before the first event; once all N are served, a call waits its "wait_seconds" (at most 20)
// and answers an empty page at the same position, as a quiet stream does, so a follower then idles
// until it is stopped. An "after" the stream never gave is refused with the reason
// position_invalid. Filters are not applied and no subscription states are sent.
//
// With --demo (which implies --documents and excludes --events), the tools of demo.mjs answer from a
// small planning service kept in memory: velkin_status, get_profile, workspaces, task statuses,
// tasks, projects and list_events, whose events are the demo's own changes. Other tools answer as
// below.
//
// Tools (also those named in --tools, a JSON array of {"name", "description"?, "title"?}):
//   any tool answers with structuredContent {"tool", "arguments", "numbers"} and one text content;
//   "fail_text", or arguments {"_fail": "text"}, answer with a tool error in the text form;
//   "fail_block", or arguments {"_fail": "block"}, add the JSON error block as a second text;
//   "ping_me" pings the client on the request's stream before answering (event-stream mode);
//   "ask_roots" sends roots/list to the client and reports the error code it got back;
//   "notify" sends a log notification on the request's stream before answering.
import { randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';

import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { StreamableHTTPServerTransport } from '@modelcontextprotocol/sdk/server/streamableHttp.js';
import {
  EmptyResultSchema,
  ListRootsResultSchema,
  ListToolsRequestSchema,
} from '@modelcontextprotocol/sdk/types.js';
import { z } from 'zod';

import { createDemo } from './demo.mjs';

function parseArgs(argv) {
  const opts = {
    port: 0,
    json: false,
    tools: null,
    pageSize: 2,
    documents: false,
    events: null,
    demo: false,
    serve: false,
    client: 'velkin',
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--port') opts.port = Number(argv[++i]);
    else if (a === '--json') opts.json = true;
    else if (a === '--sse') opts.json = false;
    else if (a === '--tools') opts.tools = argv[++i];
    else if (a === '--page-size') opts.pageSize = Number(argv[++i]);
    else if (a === '--documents') opts.documents = true;
    else if (a === '--events') opts.events = Number(argv[++i]);
    else if (a === '--demo') opts.demo = true;
    else if (a === '--serve') opts.serve = true;
    else if (a === '--client') opts.client = argv[++i];
    else {
      process.stderr.write(`unknown argument ${a}\n`);
      process.exit(2);
    }
  }
  if (opts.demo && opts.events !== null) {
    process.stderr.write('--demo serves its own events; it does not go with --events\n');
    process.exit(2);
  }
  if (opts.demo) opts.documents = true;
  return opts;
}

const opts = parseArgs(process.argv.slice(2));

// The version the demo reports, so that the client sees no newer server.
const DEMO_VERSION = '0.60.0';

const REFERENCE = '0123456789abcdef0123456789abcdef';
const ERROR_TEXT = `the task is locked (code=conflict, reason=task_locked, reference=${REFERENCE})`;
const ERROR_BLOCK = JSON.stringify({
  error: { code: 'conflict', reason: 'task_locked', reference: REFERENCE, data: { retry_after_seconds: 30 } },
});

const builtinTools = [
  { name: 'echo', title: 'Echo', description: 'Echoes its arguments as structured content.' },
  { name: 'fail_text', description: 'Answers with a tool error text.' },
  { name: 'fail_block', description: 'Answers with a tool error text and an error block.' },
  { name: 'ping_me', description: 'Pings the client before answering.' },
  { name: 'ask_roots', description: 'Asks the client for its roots.' },
  { name: 'notify', description: 'Sends a log notification before answering.' },
];

const documentTools = ['velkin_status', 'create_document', 'append_to_document', 'get_document'];

function toolList() {
  const tools = [...builtinTools];
  if (demo) for (const name of demo.tools) tools.push({ name });
  if (opts.documents) for (const name of documentTools) if (!tools.some((t) => t.name === name)) tools.push({ name });
  if (opts.events !== null) tools.push({ name: 'list_events' });
  if (opts.tools) {
    for (const t of JSON.parse(readFileSync(opts.tools, 'utf8'))) {
      if (!tools.some((b) => b.name === t.name)) tools.push(t);
    }
  }
  return tools;
}

const calls = [];
const requests = [];

function toolError(withBlock) {
  const content = [{ type: 'text', text: ERROR_TEXT }];
  if (withBlock) content.push({ type: 'text', text: ERROR_BLOCK });
  return { content, isError: true };
}

function echo(name, args, extra) {
  return {
    content: [{ type: 'text', text: `called ${name}` }],
    structuredContent: {
      tool: name,
      arguments: args,
      sessionId: extra.sessionId ?? null,
      // Written by JSON.stringify as 1e+21, 1e-7 and 0.1.
      numbers: { big: 1e21, small: 1e-7, tenth: 0.1 },
    },
  };
}


// The document store of --documents.
const store = {
  documents: new Map(),
  created: new Map(),
  appended: new Map(),
  limits: { document_content: 100000, document_call: 1000 },
  failures: [],
  churn: new Set(),
};

const chars = (s) => [...s].length;

function facts(id) {
  const d = store.documents.get(id);
  return { id, revision: d.revision, characters: chars(d.text) };
}

function storeAnswer(value) {
  return { content: [{ type: 'text', text: JSON.stringify(value) }], structuredContent: value };
}

function notFound() {
  return {
    content: [{ type: 'text', text: `no such document (code=not_found, reason=document_not_found, reference=${REFERENCE})` }],
    isError: true,
  };
}

function serveDocuments(name, args) {
  const pending = store.failures.find((f) => f.tool === name);
  if (pending) {
    if (pending.after > 0) {
      pending.after--;
    } else {
      store.failures.splice(store.failures.indexOf(pending), 1);
      const text = `the service is briefly unavailable (code=unavailable, reason=maintenance, reference=${REFERENCE})`;
      return { content: [{ type: 'text', text }], isError: true };
    }
  }
  if (name === 'velkin_status') return storeAnswer({ limits: store.limits });
  if (name === 'create_document') {
    const seen = store.created.get(args.request_key);
    if (seen) return storeAnswer({ document: seen, replayed: true, title_matches: true });
    const id = randomUUID();
    store.documents.set(id, { text: args.content ?? '', revision: 1, title: args.title, format: args.format });
    store.created.set(args.request_key, facts(id));
    return storeAnswer({ document: facts(id), replayed: false, title_matches: true });
  }
  const d = store.documents.get(args.document_id);
  if (!d) return notFound();
  if (name === 'append_to_document') {
    const key = `${args.document_id}/${args.request_key}`;
    const seen = store.appended.get(key);
    if (seen) return storeAnswer({ document: seen, replayed: true, title_matches: true });
    d.text += args.content ?? '';
    d.revision++;
    store.appended.set(key, facts(args.document_id));
    return storeAnswer({ document: facts(args.document_id), replayed: false, title_matches: true });
  }
  const all = [...d.text];
  const offset = Number(args.offset ?? 0);
  const piece = all.slice(offset, offset + Number(args.max_characters ?? 16000));
  const answer = storeAnswer({
    document: facts(args.document_id),
    part: { more: offset + piece.length < all.length, next_offset: offset + piece.length },
    text: piece.join(''),
  });
  if (offset === 0 && store.churn.has(args.document_id)) {
    d.text += '!';
    d.revision++;
  }
  return answer;
}

function documentsControl(path, query) {
  if (path === '/documents') return Object.fromEntries(store.documents);
  if (path === '/documents/limits') {
    store.limits = { document_content: Number(query.get('content')), document_call: Number(query.get('call')) };
    return store.limits;
  }
  if (path === '/documents/fail') {
    store.failures.push({ tool: query.get('tool'), after: Number(query.get('after') ?? 0) });
    return store.failures;
  }
  if (path === '/documents/churn') {
    store.churn.add(query.get('id'));
    return [...store.churn];
  }
  return undefined;
}

// The generated event stream of --events.
function generatedEvent(seq) {
  return {
    seq,
    kind: 'task_created',
    task_id: `task-${seq}`,
    title: `Generated task ${seq}`,
    at: new Date(Date.UTC(2025, 0, 1) + seq * 1000).toISOString(),
  };
}

async function serveEvents(args) {
  let from = 0;
  if (args.after !== undefined) {
    const m = /^e(0|[1-9][0-9]*)$/.exec(String(args.after));
    from = m ? Number(m[1]) : -1;
    if (from < 0 || from > opts.events) {
      const text = `the position is not known (code=invalid_argument, reason=position_invalid, reference=${REFERENCE})`;
      return { content: [{ type: 'text', text }], isError: true };
    }
  }
  const limit = Number.isInteger(args.limit) && args.limit > 0 ? args.limit : 100;
  const to = Math.min(opts.events, from + limit);
  if (from === to && args.after !== undefined) {
    const seconds = Number.isInteger(args.wait_seconds) ? Math.min(20, Math.max(0, args.wait_seconds)) : 0;
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  }
  const events = [];
  for (let seq = from + 1; seq <= to; seq++) events.push(generatedEvent(seq));
  return storeAnswer({ events, position: `e${to}`, more: to < opts.events });
}

const demo = opts.demo ? createDemo({ limits: () => store.limits, serverVersion: DEMO_VERSION }) : null;

async function handle(name, args, extra) {
  calls.push({ name, arguments: args, sessionId: extra.sessionId ?? null });
  if (demo && demo.tools.includes(name)) return demo.call(name, args, extra);
  if (opts.documents && documentTools.includes(name)) return serveDocuments(name, args);
  if (opts.events !== null && name === 'list_events') return serveEvents(args);
  const fail = args._fail ?? (name === 'fail_text' ? 'text' : name === 'fail_block' ? 'block' : null);
  if (fail) return toolError(fail === 'block');
  if (name === 'ping_me') {
    await extra.sendRequest({ method: 'ping' }, EmptyResultSchema);
  } else if (name === 'notify') {
    await extra.sendNotification({ method: 'notifications/message', params: { level: 'info', data: 'working' } });
  } else if (name === 'ask_roots') {
    try {
      await extra.sendRequest({ method: 'roots/list' }, ListRootsResultSchema);
      return { content: [{ type: 'text', text: 'roots answered' }], structuredContent: { code: 0 } };
    } catch (err) {
      return { content: [{ type: 'text', text: String(err.message) }], structuredContent: { code: err.code ?? null } };
    }
  }
  return echo(name, args, extra);
}

function newServer() {
  const server = demo
    ? new McpServer(
        { name: 'velkin-demo-server', version: DEMO_VERSION },
        {
          instructions:
            'A local demo of the planning service: one user, kept in memory and forgotten when it stops. ' +
            'Tasks, projects, statuses, the profile, documents and the event stream answer; other tools echo their arguments.',
          capabilities: { logging: {} },
        },
      )
    : new McpServer(
        { name: 'velkin-test-server', version: '3.4.5' },
        { instructions: 'Call echo to see your arguments.', capabilities: { logging: {} } },
      );
  for (const t of toolList()) {
    server.registerTool(
      t.name,
      { title: t.title, description: t.description ?? `The ${t.name} tool.`, inputSchema: z.object({}).passthrough() },
      (args, extra) => handle(t.name, args, extra),
    );
  }
  // The SDK lists every tool at once; answer in pages so that cursors are exercised.
  const full = server.server._requestHandlers.get('tools/list');
  server.server.setRequestHandler(ListToolsRequestSchema, async (request, extra) => {
    const all = (await full(request, extra)).tools;
    const start = request.params?.cursor ? Number(request.params.cursor) : 0;
    const end = start + opts.pageSize;
    const page = { tools: all.slice(start, end) };
    if (end < all.length) page.nextCursor = String(end);
    return page;
  });
  return server;
}

const sessions = new Map();

function sendJson(res, status, value) {
  res.writeHead(status, { 'Content-Type': 'application/json' });
  res.end(JSON.stringify(value));
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

function record(req, message) {
  const h = req.headers;
  const methods = message === undefined ? [] : (Array.isArray(message) ? message : [message]).map((m) =>
    m.method ?? (m.result !== undefined ? 'result' : 'error'));
  requests.push({
    method: req.method,
    rpc: methods,
    sessionId: h['mcp-session-id'] ?? null,
    protocolVersion: h['mcp-protocol-version'] ?? null,
    accept: h['accept'] ?? null,
    contentType: h['content-type'] ?? null,
    authorization: h['authorization'] ?? null,
  });
}

async function handleMcp(req, res) {
  let message;
  if (req.method === 'POST') {
    const text = await readBody(req);
    try {
      message = JSON.parse(text);
    } catch {
      message = undefined;
    }
  }
  record(req, message);
  const sessionId = req.headers['mcp-session-id'];
  if (sessionId !== undefined) {
    const transport = sessions.get(sessionId);
    if (!transport) {
      sendJson(res, 404, { jsonrpc: '2.0', error: { code: -32001, message: 'Session not found' }, id: null });
      return;
    }
    await transport.handleRequest(req, res, message);
    return;
  }
  const transport = new StreamableHTTPServerTransport({
    sessionIdGenerator: () => randomUUID(),
    enableJsonResponse: opts.json,
    onsessioninitialized: (id) => sessions.set(id, transport),
  });
  transport.onclose = () => {
    if (transport.sessionId && sessions.get(transport.sessionId) === transport) sessions.delete(transport.sessionId);
  };
  await newServer().connect(transport);
  await transport.handleRequest(req, res, message);
}

const http = createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  const path = url.pathname;
  const done = (p) =>
    p.catch((err) => {
      if (!res.headersSent) sendJson(res, 500, { error: String(err) });
      else res.end();
    });
  if (path === '/mcp') return done(handleMcp(req, res));
  if (req.method === 'GET' && path === '/calls') return sendJson(res, 200, calls);
  if (req.method === 'GET' && path === '/requests') return sendJson(res, 200, requests);
  if (req.method === 'GET' && opts.documents && path.startsWith('/documents')) {
    const answer = documentsControl(path, url.searchParams);
    if (answer !== undefined) return sendJson(res, 200, answer);
  }
  if (req.method === 'GET' && path === '/reset') {
    const all = [...sessions.values()];
    sessions.clear();
    return done(Promise.all(all.map((t) => t.close())).then(() => sendJson(res, 200, { forgot: all.length })));
  }
  sendJson(res, 404, { error: 'not found' });
});

http.on('error', (err) => {
  process.stderr.write(`cannot listen on 127.0.0.1:${opts.port}: ${err.message}\n`);
  process.exit(1);
});

http.listen(opts.port, '127.0.0.1', () => {
  const port = http.address().port;
  if (!opts.serve) {
    process.stdout.write(`${port}\n`);
    return;
  }
  const flags = `--no-auth --endpoint http://127.0.0.1:${port}/mcp`;
  const what = demo ? 'the velkin demo server (a planning service kept in memory, one user; nothing is saved)' : 'the velkin test server';
  process.stdout.write(
    `${what} listens on http://127.0.0.1:${port}/mcp; Ctrl-C stops it\n` +
      `from another terminal, give velkin these flags:\n  ${flags}\n` +
      `for example:\n  ${opts.client} ${flags} task list\n`,
  );
});

if (opts.serve) {
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, () => process.exit(0));
} else {
  // The test that started us closes our standard input when it is done; never outlive it.
  process.stdin.on('end', () => process.exit(0));
  process.stdin.on('error', () => process.exit(0));
  process.stdin.resume();
}
