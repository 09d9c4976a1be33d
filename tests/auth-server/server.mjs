// An MCP endpoint behind a real OAuth authorization server for the sign-in tests, built on the
// official SDK: its authorization-server router (mcpAuthRouter), its bearer-token middleware
// (requireBearerAuth) and its demo in-memory provider.
//
//   node server.mjs --port 0 [--client-id ID] [--deny] [--calls-only [--step-up] [--refuse-calls]]
//
// Prints the port it listens on as the first line of standard output. On that port:
//   /mcp                                          the MCP endpoint (a bearer token with velkin:access)
//   /.well-known/oauth-protected-resource/mcp     its protected-resource metadata
//   /.well-known/oauth-authorization-server       the authorization server's metadata; the issuer is
//                                                 http://127.0.0.1:PORT/
//   /authorize, /token, /revoke, /register        the authorization server
//   GET /calls        the tool calls so far: [{"name", "arguments"}]
//   GET /revocations  the revocation requests so far: [{"token", "token_type_hint"}]
//
// The authorization is approved at once: a GET of the authorization address answers with the
// redirect to the client (with --deny, the redirect carries error=access_denied). The client ID
// (default "testclient0000000000000000000000") is registered in advance as a public client with a
// loopback redirect; any loopback port is accepted. A code exchange that asked for offline_access
// also gets a refresh token.
//
// With --calls-only, only tools/call asks for the token: initialize, notifications and the rest pass
// without one. --step-up then answers such a call without a token with 403 insufficient_scope instead
// of 401; --refuse-calls answers every tools/call with 401, whatever its token.
import { randomUUID } from 'node:crypto';
import { createServer } from 'node:http';

import express from 'express';
import { z } from 'zod';

import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { StreamableHTTPServerTransport } from '@modelcontextprotocol/sdk/server/streamableHttp.js';
import { mcpAuthRouter, getOAuthProtectedResourceMetadataUrl } from '@modelcontextprotocol/sdk/server/auth/router.js';
import { requireBearerAuth } from '@modelcontextprotocol/sdk/server/auth/middleware/bearerAuth.js';
import { InvalidTokenError } from '@modelcontextprotocol/sdk/server/auth/errors.js';
import { DemoInMemoryAuthProvider } from '@modelcontextprotocol/sdk/examples/server/demoInMemoryOAuthProvider.js';

function parseArgs(argv) {
  const opts = {
    port: 0,
    clientId: 'testclient0000000000000000000000',
    deny: false,
    callsOnly: false,
    stepUp: false,
    refuseCalls: false,
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--port') opts.port = Number(argv[++i]);
    else if (a === '--client-id') opts.clientId = argv[++i];
    else if (a === '--deny') opts.deny = true;
    else if (a === '--calls-only') opts.callsOnly = true;
    else if (a === '--step-up') opts.stepUp = true;
    else if (a === '--refuse-calls') opts.refuseCalls = true;
    else {
      process.stderr.write(`unknown argument ${a}\n`);
      process.exit(2);
    }
  }
  return opts;
}

const opts = parseArgs(process.argv.slice(2));
const calls = [];
const revocations = [];

// The demo provider, approving at once. The SDK's authorization handler already accepts any port of
// a registered loopback redirect (RFC 8252); the demo checks the redirect once more exactly, so it is
// handed the redirect the handler accepted.
class TestProvider extends DemoInMemoryAuthProvider {
  async authorize(client, params, res) {
    if (opts.deny) {
      const target = new URL(params.redirectUri);
      target.searchParams.set('error', 'access_denied');
      target.searchParams.set('error_description', 'The person declined.');
      if (params.state !== undefined) target.searchParams.set('state', params.state);
      res.redirect(target.toString());
      return;
    }
    return super.authorize({ ...client, redirect_uris: [params.redirectUri] }, params, res);
  }

  async exchangeAuthorizationCode(client, code, verifier, redirectUri, resource) {
    const scopes = this.codes.get(code)?.params.scopes ?? [];
    const tokens = await super.exchangeAuthorizationCode(client, code, verifier, redirectUri, resource);
    if (scopes.includes('offline_access')) tokens.refresh_token = randomUUID();
    return tokens;
  }

  async revokeToken(_client, request) {
    revocations.push({ token: request.token, token_type_hint: request.token_type_hint ?? null });
    this.tokens.delete(request.token);
  }
}

function tool(name, args) {
  calls.push({ name, arguments: args });
  let structured;
  if (name === 'velkin_status') {
    structured = { mode: 'hosted', server_version: '3.4.5', workflow_versions: { morning: '2' } };
  } else if (name === 'get_profile') {
    structured = { profile: { display_name: 'Demo User', email: 'demo@example.test' } };
  } else {
    structured = { tool: name, arguments: args, tasks: [] };
  }
  return { content: [{ type: 'text', text: JSON.stringify(structured) }], structuredContent: structured };
}

function newMcpServer() {
  const server = new McpServer({ name: 'velkin-auth-test-server', version: '3.4.5' });
  for (const name of ['velkin_status', 'get_profile', 'list_tasks']) {
    server.registerTool(name, { description: `The ${name} tool.`, inputSchema: z.object({}).passthrough() }, (args) =>
      tool(name, args),
    );
  }
  return server;
}

const sessions = new Map();

async function handleMcp(req, res, body) {
  const sessionId = req.headers['mcp-session-id'];
  if (sessionId !== undefined) {
    const transport = sessions.get(sessionId);
    if (!transport) {
      res.status(404).json({ jsonrpc: '2.0', error: { code: -32001, message: 'Session not found' }, id: null });
      return;
    }
    await transport.handleRequest(req, res, body);
    return;
  }
  const transport = new StreamableHTTPServerTransport({
    sessionIdGenerator: () => randomUUID(),
    enableJsonResponse: true,
    onsessioninitialized: (id) => sessions.set(id, transport),
  });
  transport.onclose = () => {
    if (transport.sessionId && sessions.get(transport.sessionId) === transport) sessions.delete(transport.sessionId);
  };
  await newMcpServer().connect(transport);
  await transport.handleRequest(req, res, body);
}

const http = createServer();

http.listen(opts.port, '127.0.0.1', async () => {
  const base = `http://127.0.0.1:${http.address().port}`;
  const issuerUrl = new URL(`${base}/`);
  const resource = new URL(`${base}/mcp`);

  const provider = new TestProvider();
  await provider.clientsStore.registerClient({
    client_id: opts.clientId,
    client_name: 'velkin',
    redirect_uris: ['http://127.0.0.1:8792/callback'],
    token_endpoint_auth_method: 'none',
    grant_types: ['authorization_code', 'refresh_token'],
    response_types: ['code'],
  });

  const app = express();
  app.use(
    mcpAuthRouter({
      provider,
      issuerUrl,
      resourceServerUrl: resource,
      scopesSupported: ['velkin:access', 'offline_access'],
      authorizationOptions: { rateLimit: false },
      tokenOptions: { rateLimit: false },
      revocationOptions: { rateLimit: false },
      clientRegistrationOptions: { rateLimit: false },
    }),
  );
  const resourceMetadataUrl = getOAuthProtectedResourceMetadataUrl(resource);
  const bearer = requireBearerAuth({ verifier: provider, requiredScopes: ['velkin:access'], resourceMetadataUrl });
  const refusing = requireBearerAuth({
    verifier: {
      verifyAccessToken: async () => {
        throw new InvalidTokenError('Token refused');
      },
    },
    requiredScopes: ['velkin:access'],
    resourceMetadataUrl,
  });
  const isToolCall = (body) =>
    Array.isArray(body) ? body.some(isToolCall) : body !== null && typeof body === 'object' && body.method === 'tools/call';
  const guard = (req, res, next) => {
    if (!opts.callsOnly) return bearer(req, res, next);
    if (!isToolCall(req.body)) return next();
    if (opts.refuseCalls) return refusing(req, res, next);
    if (opts.stepUp && !req.headers.authorization) {
      res.set(
        'WWW-Authenticate',
        `Bearer error="insufficient_scope", error_description="Insufficient scope", scope="velkin:access", ` +
          `resource_metadata="${resourceMetadataUrl}"`,
      );
      res.status(403).json({ error: 'insufficient_scope', error_description: 'Insufficient scope' });
      return;
    }
    return bearer(req, res, next);
  };
  app.all('/mcp', express.json(), guard, (req, res) =>
    handleMcp(req, res, req.body).catch((err) => {
      if (!res.headersSent) res.status(500).json({ error: String(err) });
      else res.end();
    }),
  );
  app.get('/calls', (_req, res) => res.json(calls));
  app.get('/revocations', (_req, res) => res.json(revocations));
  http.on('request', app);

  process.stdout.write(`${http.address().port}\n`);
});

// The test that started us closes our standard input when it is done; never outlive it.
process.stdin.on('end', () => process.exit(0));
process.stdin.on('error', () => process.exit(0));
process.stdin.resume();
