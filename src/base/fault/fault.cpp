/*
 * Builds trees of faults, renders them as text and searches them. The makers fill a fault in
 * before handing it out as a pointer to const, so causes can be shared between chains. Searching
 * by kind goes through the general depth-first walk, which treats wrapped and joined causes alike.
 */
#include "base/fault/fault.h"

namespace velkin::base {

std::string Fault::text() const {
  std::string out = message;
  if (!joined && causes.size() == 1 && causes[0]) {
    std::string inner = causes[0]->text();
    if (!inner.empty()) out = out.empty() ? inner : out + ": " + inner;
  } else if (joined) {
    // With message "a" and members "b" and "c" the text is "a\nb\nc"; an empty message puts no
    // newline in front.
    for (const auto& c : causes) {
      if (!c) continue;
      if (!out.empty()) out += "\n";
      out += c->text();
    }
  }
  return out;
}

FaultPtr makeFault(FaultKind kind, std::string message) {
  auto f = std::make_shared<Fault>();
  f->kind = kind;
  f->message = std::move(message);
  return f;
}

FaultPtr wrapFault(std::string message, FaultPtr cause) {
  return wrapFault(FaultKind::Generic, std::move(message), std::move(cause));
}

FaultPtr wrapFault(FaultKind kind, std::string message, FaultPtr cause) {
  auto f = std::make_shared<Fault>();
  f->kind = kind;
  f->message = std::move(message);
  // A null cause leaves a fault with the message alone, not a null result.
  if (cause) f->causes.push_back(std::move(cause));
  return f;
}

FaultPtr joinFaults(std::vector<FaultPtr> members) {
  auto f = std::make_shared<Fault>();
  f->joined = true;
  for (auto& m : members)
    if (m) f->causes.push_back(std::move(m));
  return f;
}

FaultPtr findFault(const FaultPtr& fault, const std::function<bool(const Fault&)>& visit) {
  if (!fault) return nullptr;
  if (visit(*fault)) return fault;
  for (const auto& c : fault->causes)
    if (auto hit = findFault(c, visit)) return hit;
  return nullptr;
}

bool hasFault(const FaultPtr& fault, FaultKind kind) {
  return findFault(fault, [kind](const Fault& f) { return f.kind == kind; }) != nullptr;
}

}  // namespace velkin::base
