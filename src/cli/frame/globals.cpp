/*
 * Ties the global flags to the fields of Globals. The flag set gets pointers to those fields, so
 * the Globals must stay at its address while the set is in use.
 */
#include "cli/frame/globals.h"

namespace velkin::cli {

void Globals::registerOn(flags::FlagSet& fs) {
  fs.var(&endpoint, "endpoint", "MCP endpoint URL");
  fs.var(&clientID, "client-id", "OAuth client id for login");
  fs.var(&workSession, "work-session", "the work session this call's saves belong to");
  fs.boolVar(&noAuth, "no-auth", "talk to an unauthenticated demo server");
  fs.boolVar(&json, "json", "machine mode");
  fs.boolVar(&pretty, "pretty", "indent the JSON output");
  fs.boolVar(&debug, "debug", "allowlisted debug events on stderr");
}

}  // namespace velkin::cli
