/*
 * Runs the notifications command in one of two modes. Flags are parsed first, then the global
 * flags applied; with --follow the options and seams go straight to the follower. Otherwise the
 * account page is opened in a browser when possible, and a record with its address and whether it
 * opened is printed either way.
 */
#include "cli/follow/notifications.h"

#include "build_config.h"
#include "cli/failures/flag_error.h"
#include "cli/help/help.h"

namespace velkin::cli {

std::string notificationsPage() {
  std::string site = build::accountSite;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site + "/notifications";
}

Result notificationsCommand(App& app, const base::Context& ctx, const Args& words, const followSeams& seams) {
  auto fs = app.newFlagSet("notifications");
  bool following = false;
  followOptions options;
  fs->boolVar(&following, "follow", "follow the events");
  fs->var(&options.watch, std::string(followFlagName("subscriptions")), "watch selected items");
  fs->var(&options.watchFile, "watch-file", "read a JSON array of targets between pages");
  fs->var(&options.name, "name", "which follow to go on from");
  fs->var(&options.reach, std::string(followFlagName("reach")), "mine or all");
  fs->var(&options.workspaces, std::string(followFlagName("workspace_ids")), "a workspace id");
  fs->var(&options.kinds, std::string(followFlagName("kinds")), "a kind of event");
  fs->var(&options.project, std::string(followFlagName("project_id")), "a project id");
  fs->var(&options.category, std::string(followFlagName("category_id")), "a category id");
  fs->var(&options.area, std::string(followFlagName("life_area_id")), "a life area id");
  fs->var(&options.agent, std::string(followFlagName("exclude_agent")), "an agent name");
  fs->boolVar(&options.once, "once", "exit after the first events");
  fs->boolVar(&options.heartbeat, "heartbeat", "a line for each empty page");

  // A parse failure that flagError turns into no error is a request for help, which ends the
  // command with success.
  if (auto failure = fs->parse(words)) {
    if (Result refused = flagError(*failure, "notifications")) return refused;
    app.stdOut->write(ownCommandHelp("notifications"));
    return std::nullopt;
  }
  app.applyGlobals();
  if (!fs->args().empty()) return usageError("unexpected argument; run velkin notifications --help");
  if (following) return follow(app, ctx, options, seams);
  // Follow options without --follow are refused rather than dropped, so a mistyped command opens
  // no browser.
  if (options.given())
    return usageError(
        "--name, --reach, --workspace, --kind, --project, --category, --life-area, --exclude-agent, --once and "
        "--heartbeat need --follow; run velkin notifications --help");
  // Must come before the browser step: a refused endpoint ends the command with nothing opened.
  if (auto failure = app.resolve()) return failure;

  std::string page = notificationsPage();
  if (app.endpoint != build::defaultEndpoint)
    app.note(page + " is the hosted account site's page; the endpoint set here is another server");
  bool opened = false;
  // In an SSH session no browser is tried. openBrowser returns null on success, so any fault
  // leaves opened false, which leads to a note and not an error.
  if (app.env("SSH_TTY").empty() && app.openBrowser) opened = app.openBrowser(page) == nullptr;
  if (!opened) app.note("no browser opened; open " + page + " in a browser");

  json::Object result = json::Object::record();
  result.set("url", page);
  result.set("opened", opened);
  return app.print(result);
}

}  // namespace velkin::cli
