/*
 * Turns the answers of the document tools into records, and the receipt into JSON. The decoders
 * hand jsonfield a reader for each known member, which writes straight into the caller's record,
 * and any mismatch becomes the same unknown-result failure. Where facts are wanted, the raw
 * document member is kept first and decoded in a second step that must leave an id.
 */
#include "cli/documents/document_records.h"

#include "cli/failures/server_error.h"
#include "records/json_field.h"

namespace velkin::cli {

namespace jf = core::jsonfield;

namespace {

Result unknown() { return errUnknownResult(); }

bool readFacts(const json::Value& in, documentFacts& out) {
  return jf::object(in,
                    {
                        {"id", [&](const json::Value& v) { return jf::text(v, out.ID); }},
                        {"revision", [&](const json::Value& v) { return jf::saturatedInteger(v, out.Revision); }},
                        {"characters", [&](const json::Value& v) { return jf::saturatedInteger(v, out.Characters); }},
                    });
}

// The raw "document" member, kept whatever it holds.
jf::Member documentMember(std::optional<json::Value>& slot) {
  // Accepts a value of any type, so a document that is not an object fails later, in factsOf. The
  // slot is held by reference and must outlive the reading.
  return {"document", [&slot](const json::Value& v) {
            slot = v;
            return true;
          }};
}

Result factsOf(const std::optional<json::Value>& document, documentFacts& facts) {
  // The presence check must come first, since the optional is dereferenced right after it. The id
  // may also stem from an earlier answer read into the same facts, so a later page may leave it
  // out.
  if (!document || !readFacts(*document, facts) || facts.ID.empty()) return unknown();
  return std::nullopt;
}

}  // namespace

Result decodeResult(const json::Value& result, documentPart& out, documentFacts& facts) {
  bool ok = jf::object(
      result, {
                  documentMember(out.Document),
                  {"part",
                   [&](const json::Value& v) {
                     return jf::object(
                         v, {
                                {"more", [&](const json::Value& m) { return jf::boolean(m, out.Part.More); }},
                                {"next_offset",
                                 [&](const json::Value& n) { return jf::saturatedInteger(n, out.Part.NextOffset); }},
                            });
                   }},
                  {"text", [&](const json::Value& v) { return jf::text(v, out.Text); }},
              });
  // Some fields may already be written when a later one fails, so the record means nothing after a
  // failure.
  if (!ok) return unknown();
  return factsOf(out.Document, facts);
}

Result decodeResult(const json::Value& result, documentWrite& out, documentFacts& facts) {
  bool ok = jf::object(result, {
                                   documentMember(out.Document),
                                   {"replayed", [&](const json::Value& v) { return jf::boolean(v, out.Replayed); }},
                               });
  if (!ok) return unknown();
  return factsOf(out.Document, facts);
}

Result decodeResult(const json::Value& result, documentLimits& out) {
  bool ok = jf::object(
      result, {
                  {"limits",
                   [&](const json::Value& v) {
                     return jf::object(
                         v, {
                                {"document_content",
                                 [&](const json::Value& n) { return jf::saturatedInteger(n, out.Limits.Content); }},
                                {"document_call",
                                 [&](const json::Value& n) { return jf::saturatedInteger(n, out.Limits.Call); }},
                            });
                   }},
              });
  if (!ok) return unknown();
  // Missing limits are no failure here: they stay 0, and the caller has to treat 0 as not stated.
  return std::nullopt;
}

json::Value fileReceipt::toJSON() const {
  // The record keeps its keys in the order they are set, so moving these lines changes the printed
  // receipt.
  json::Object o = json::Object::record();
  o.set("document_id", DocumentID);
  o.set("revision", Revision);
  o.set("characters", Characters);
  o.set("parts", Parts);
  return o;
}

namespace {

bool shaped(std::string_view s, size_t most, bool (*allowed)(char)) {
  // The loop would let an empty string through, so it is refused here.
  if (s.empty() || s.size() > most) return false;
  for (char c : s) {
    if (!allowed(c)) return false;
  }
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool documentIDShape(std::string_view id) {
  return shaped(id, 64,
                [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-'; });
}

bool requestKeyShape(std::string_view key) {
  return shaped(key, 128,
                [](char c) { return isDigit(c) || isLetter(c) || c == '.' || c == '_' || c == ':' || c == '-'; });
}

}  // namespace velkin::cli
