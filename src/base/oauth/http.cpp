#include "base/oauth/http.h"

#include "base/http/url.h"

namespace velkin::oauth {

namespace {

bool requestable(const std::string& url) {
  auto u = base::parseUrl(url);
  return u && !u->host.empty() && (u->scheme == "https" || u->scheme == "http");
}

base::FaultPtr unbuildable(const std::string& url) {
  return base::makeFault(base::FaultKind::Generic, "cannot build a request for the address \"" + url + "\"");
}

}  // namespace

http::Result getJSON(const base::Context& ctx, const http::Client& client, const std::string& url) {
  if (!requestable(url)) return http::Result{{}, unbuildable(url)};
  http::Request req;
  req.method = "GET";
  req.url = url;
  req.headers.set("Accept", "application/json");
  req.context = ctx;
  return client.send(std::move(req));
}

std::optional<http::Request> formRequest(const std::string& url, const Form& form) {
  if (!requestable(url)) return std::nullopt;
  http::Request req;
  req.method = "POST";
  req.url = url;
  req.headers.set("Content-Type", "application/x-www-form-urlencoded");
  req.headers.set("Accept", "application/json");
  req.body = form.encode();
  return req;
}

http::Result postForm(const base::Context& ctx, const http::Client& client, const std::string& url,
                      const Form& form) {
  auto req = formRequest(url, form);
  if (!req) return http::Result{{}, unbuildable(url)};
  req->context = ctx;
  return client.send(std::move(*req));
}

Reply receive(http::Result sent, const std::string& failure, size_t limit) {
  Reply out;
  if (!sent.ok()) {
    out.fault = base::wrapFault(failure, sent.fault);
    return out;
  }
  out.status = sent.response.status;
  out.headers = std::move(sent.response.headers);
  if (!sent.response.body) return out;
  http::ReadAllResult all = http::readAll(*sent.response.body, limit);
  (void)sent.response.body->close();  // the answer is read; a failed read shows in all.fault
  out.body = std::move(all.data);
  if (all.fault) out.fault = base::wrapFault("reading the answer failed", all.fault);
  return out;
}

std::string mediaType(const http::Headers& headers) {
  std::string value = headers.get("Content-Type").value_or("");
  value = value.substr(0, value.find(';'));
  std::string out;
  for (char c : value) {
    if (c == ' ' || c == '\t') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace velkin::oauth
