// Failures explained with what the request guard saw: transport failures, 401 and 403 refusals,
// sign-in failures and the errors of the MCP client.
#pragma once

#include <string_view>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/http/http.h"
#include "cli/failures/error.h"
#include "cli/connection/guard.h"

namespace velkin::cli {

// A transport failure: a passed deadline is "the endpoint did not answer in time"; a failure that
// nothing explains, while the context still runs, is exit 7 "unreachable" with the message.
Error classifyTransport(const base::Context& ctx, const base::FaultPtr& fault, std::string_view message);

// A 401 or 403: exit 6 "insufficient_scope" for a 403 whose Bearer challenge names that error, else
// exit 5 "unauthenticated" with the message for how the command signs in.
Error authFailure(const http::Response& response, const guard& g);

// A failure of the authorization-code sign-in handler.
Error classifyLogin(const base::FaultPtr& fault, const guard& g);

// The explanation of an MCP client error or a failed OAuth request: the sticky failure, else the
// classified failure, refined by the network failure or the last HTTP status when it says nothing.
Error failure(const base::FaultPtr& fault, const guard& g);

}  // namespace velkin::cli
