#include "records/event_records.h"

#include "records/json_field.h"

namespace velkin::core {

dueKey keyOf(const RoutineDue& due) { return dueKey{due.StepID, due.Date, due.Round}; }

json::Value encode(const EventRestart& restart) {
  json::Object o = json::Object::record();
  o.set("type", restart.Type);
  o.set("retry_after_seconds", restart.RetryAfterSeconds);
  return o;
}

json::Value encode(const RoutineDue& due) {
  json::Object o = json::Object::record();
  o.set("kind", due.Kind);
  o.set("step_id", due.StepID);
  o.set("date", due.Date);
  if (due.Round != 0) o.set("round", due.Round);
  if (due.Matches) {
    json::Array matches;
    for (int64_t m : *due.Matches) matches.emplace_back(m);
    o.set("matches", std::move(matches));
  } else {
    o.set("matches", nullptr);
  }
  return o;
}

json::Value encode(const SubscriptionState& state) {
  json::Object o = json::Object::record();
  if (!state.DispatcherState.empty()) o.set("dispatcher_state", state.DispatcherState);
  o.set("state", state.State);
  if (state.Revision != 0) o.set("revision", state.Revision);
  if (!state.TaskID.empty()) o.set("task_id", state.TaskID);
  if (state.RouteRevision != 0) o.set("route_revision", state.RouteRevision);
  if (state.TaskRevision != 0) o.set("task_revision", state.TaskRevision);
  return o;
}

bool decode(const json::Value& in, EventRestart& out) {
  return jsonfield::object(in, {
                                {"type", [&](const json::Value& v) { return jsonfield::text(v, out.Type); }},
                                {"retry_after_seconds",
                                 [&](const json::Value& v) { return jsonfield::integer(v, out.RetryAfterSeconds); }},
                            });
}

bool decode(const json::Value& in, RoutineDue& out) {
  return jsonfield::object(in, {
                                {"kind", [&](const json::Value& v) { return jsonfield::text(v, out.Kind); }},
                                {"step_id", [&](const json::Value& v) { return jsonfield::text(v, out.StepID); }},
                                {"date", [&](const json::Value& v) { return jsonfield::text(v, out.Date); }},
                                {"round", [&](const json::Value& v) { return jsonfield::integer(v, out.Round); }},
                                {"matches", [&](const json::Value& v) { return jsonfield::integerList(v, out.Matches); }},
                            });
}

bool decode(const json::Value& in, SubscriptionState& out) {
  return jsonfield::object(
      in, {
              {"dispatcher_state", [&](const json::Value& v) { return jsonfield::text(v, out.DispatcherState); }},
              {"state", [&](const json::Value& v) { return jsonfield::text(v, out.State); }},
              {"revision", [&](const json::Value& v) { return jsonfield::integer(v, out.Revision); }},
              {"task_id", [&](const json::Value& v) { return jsonfield::text(v, out.TaskID); }},
              {"route_revision", [&](const json::Value& v) { return jsonfield::integer(v, out.RouteRevision); }},
              {"task_revision", [&](const json::Value& v) { return jsonfield::integer(v, out.TaskRevision); }},
          });
}

}  // namespace velkin::core
