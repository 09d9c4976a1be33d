/*
 * Builds the SELECT for verdict rows, scans each row into a Verdict and renders it as JSON, in
 * full or in the shorter export form. The select list and the destinations in scanVerdict agree by
 * position only, so they change together. buildVerdictColumns has to run before a statement is
 * assembled, because verdictColumns panics while the shared string is empty. eachVerdict joins the
 * pieces, runs the statement and hands over one verdict at a time; the export is such a walk with
 * one extra column.
 */
#include "store/readers/verdicts.h"

#include "base/panic/panic.h"
#include "store/refusals/refusals.h"
#include "store/rules/guards.h"
#include "store/rules/own_rows.h"
#include "store/rules/read_rules.h"
#include "store/rules/scope.h"
#include "store/text/sql_text.h"

namespace velkin::store {

namespace {

std::string columns;

json::Value labelOrNull(const std::optional<AccountLabel>& l) { return l ? labelJSON(*l) : json::Value(); }

}  // namespace

json::Value verdictJSON(const Verdict& v) {
  json::Object o = json::Object::record();
  o.set("id", v.ID);
  o.set("step_id", v.StepID);
  o.set("date", v.Date);
  o.set("state", v.State);
  o.set("note", v.Note);
  o.set("revision", v.Revision);
  o.set("recorded_at", instantJSON(v.RecordedAt));
  o.set("timezone_at_recording", v.TimezoneAtRecording);
  o.set("date_source", v.DateSource);
  o.set("updated_at", instantJSON(v.UpdatedAt));
  o.set("recorded_by", labelOrNull(v.RecordedBy));
  o.set("cleared_by", labelOrNull(v.ClearedBy));
  o.set("cleared_at", instantJSON(v.ClearedAt));
  if (v.Round != 0) o.set("round", v.Round);
  return json::Value(std::move(o));
}

json::Value exportVerdictJSON(const exportVerdict& v) {
  json::Object o = json::Object::record();
  o.set("id", v.ID);
  o.set("step_id", v.StepID);
  o.set("day", v.Day);
  o.set("state", v.State);
  o.set("note", v.Note);
  o.set("recorded_at", instantJSON(v.RecordedAt));
  o.set("cleared_by", optionalText(v.ClearedBy));
  o.set("cleared_at", instantJSON(v.ClearedAt));
  o.set("revision", v.Revision);
  o.set("round", v.Round);
  return json::Value(std::move(o));
}

// A note shows only to its writer, or to the recorder when note_by is NULL; the time zone and date
// source show only to the recorder. Other actors get '' and not NULL, since the scan puts these
// columns into plain strings.
std::string verdictColumnsFor(std::string_view actor) {
  std::string a = cat(actorExpression(actor), "::uuid");
  // There is no ELSE, so clearer and clearing time are NULL when updated_at differs from
  // withdrawn_at, though the row still counts as withdrawn.
  constexpr std::string_view lastChange = "CASE WHEN c.withdrawn AND c.withdrawn_at=c.updated_at THEN ";
  return cat("c.id::text,c.routine_task_id::text,c.completed_on::text,c.status::text,CASE WHEN "
             "COALESCE(c.note_by,c.recorded_by)=",
             a, " THEN COALESCE(c.note,'') ELSE '' END,c.withdrawn,c.revision,c.recorded_at,CASE WHEN c.recorded_by=", a,
             " THEN c.timezone_at_recording ELSE '' END,CASE WHEN c.recorded_by=", a,
             " THEN c.date_source ELSE '' END,c.updated_at, ", accountLabel("c.recorded_by", "c.workspace_id", a), ", ",
             lastChange, accountLabel("c.withdrawn_by", "c.workspace_id", a), " END, ", lastChange,
             "c.withdrawn_at END,c.round");
}

const std::string& verdictColumns() {
  if (columns.empty()) base::panic("core: the verdict columns are read before they are built");
  return columns;
}

void buildVerdictColumns() {
  if (columns.empty()) columns = verdictColumnsFor("$1");
}

// With clearedToo a live row passes the first condition at once, while a withdrawn one must be
// visible to $1. The parts are joined by AND, so ownRows does not relax that.
std::string verdictRows(bool ownRows, bool clearedToo) {
  scope v = verdictScope("c");
  std::string cleared = clearedToo ? cat(" AND (NOT c.withdrawn OR ", visibleTo("$1", v), ")")
                                   : std::string(" AND NOT c.withdrawn");
  return cat(cleared, " AND ", rowsFor(ownRows, "c.recorded_by=$1", "$1", v));
}

ScannedVerdict scanVerdict(scanner& s, std::span<const Destination> extra) {
  Verdict v;
  std::optional<std::string> recorder, clearer;
  std::vector<Destination> d = {&v.ID,        &v.StepID,     &v.Date,       &v.status,     &v.Note,
                                &v.withdrawn, &v.Revision,   &v.RecordedAt, &v.TimezoneAtRecording,
                                &v.DateSource, &v.UpdatedAt, &recorder,     &clearer,      &v.ClearedAt,
                                &v.storedRound};
  d.insert(d.end(), extra.begin(), extra.end());
  if (ErrorRef e = s.Scan(d)) {
    if (errorIs(e.get(), errNoRows)) return {Verdict{}, ref(errNotFound)};
    return {Verdict{}, e};
  }
  v.State = v.withdrawn ? "cleared" : v.status;
  // Stored rounds 0 and 1 leave Round at 0, which verdictJSON omits; a stored 2 stays 2.
  if (v.storedRound > 1) v.Round = v.storedRound;
  DecodedLabel recordedBy = decodeLabel(recorder);
  if (recordedBy.error) return {Verdict{}, recordedBy.error};
  v.RecordedBy = recordedBy.label;
  DecodedLabel clearedBy = decodeLabel(clearer);
  v.ClearedBy = clearedBy.label;
  return {std::move(v), clearedBy.error};
}

ErrorRef eachVerdict(const base::Context& ctx, queryer& q, std::string_view account, std::string_view from,
                     const verdictFn& fn, std::string_view conditions, std::string_view order,
                     const std::vector<Argument>& extraArgs, const verdictExtras& extras) {
  // The account takes $1, so the first extra argument is $2.
  std::vector<Argument> args = {std::string(account)};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::string sql = cat("SELECT ", verdictColumns());
  if (!extras.columns.empty()) sql += cat(",", extras.columns);
  sql += cat(from, conditions, order);
  QueryResult result = q.Query(ctx, sql, args);
  if (result.error) return result.error;
  // Comes after the error check because rows is null on a failed query. It ends the result on the
  // early returns below.
  closeOnExit closing(*result.rows);
  while (result.rows->Next()) {
    ScannedVerdict scanned = scanVerdict(*result.rows, extras.destinations);
    if (scanned.error) return scanned.error;
    if (ErrorRef e = fn(scanned.verdict)) return e;
  }
  // Next also gives false on a failure in mid-result, which would pass for a normal end without
  // this.
  return result.rows->Err();
}

// Whether the exporter cleared a verdict is read from the ids (withdrawn_by=$1), not from the label,
// which is also missing when the clearer is unknown or the clearer's account is gone.
ErrorRef exportVerdictRows(const base::Context& ctx, queryer& q, std::string_view account, const savedWith&,
                           const emit& out) {
  // Refilled by the scan of each row before the callback reads it. Optional, because the
  // comparison is NULL when withdrawn_by is.
  std::optional<bool> clearedByYou;
  verdictExtras extras{"c.withdrawn_by=$1::uuid", {&clearedByYou}};
  // One buffer serves all rows, so an emit that keeps the text has to copy it.
  std::string line;
  return eachVerdict(
      ctx, q, account, " FROM routine_task_completions c WHERE c.recorded_by=$1::uuid",
      [&](const Verdict& v) -> ErrorRef {
        exportVerdict e;
        e.ID = v.ID;
        e.StepID = v.StepID;
        e.State = v.State;
        e.Note = v.Note;
        e.Day = v.Date;
        e.Revision = v.Revision;
        e.RecordedAt = v.RecordedAt;
        e.ClearedAt = v.ClearedAt;
        // Takes the stored number, not Round: a first round is exported as 1, where verdictJSON
        // leaves it out.
        e.Round = v.storedRound;
        // Without a clearing time the clearer stays null, even when the state is cleared.
        if (v.ClearedAt) e.ClearedBy = clearedByYou.value_or(false) ? "you" : "another member";
        line.clear();
        json::write(line, exportVerdictJSON(e), {.indent = false, .escapeHTML = true});
        return out(line);
      },
      verdictRows(true, true), " ORDER BY c.completed_on,c.id", {}, extras);
}

}  // namespace velkin::store
