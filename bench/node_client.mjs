// A minimal MCP client made with the same SDK as the test server: one connection, one tool call.
//   node bench/node_client.mjs URL TOOL
import { Client } from '../tests/mcp-server/node_modules/@modelcontextprotocol/sdk/dist/esm/client/index.js';
import { StreamableHTTPClientTransport } from '../tests/mcp-server/node_modules/@modelcontextprotocol/sdk/dist/esm/client/streamableHttp.js';

const [url, tool] = process.argv.slice(2);
const client = new Client({ name: 'bench', version: '1.0.0' });
const transport = new StreamableHTTPClientTransport(new URL(url));
await client.connect(transport);
const result = await client.callTool({ name: tool, arguments: { limit: 3 } });
process.stdout.write(JSON.stringify(result.structuredContent) + '\n');
await transport.terminateSession();
await client.close();
