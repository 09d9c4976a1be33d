// The saved sign-in: the credentials record, its file in the configuration folder, and the
// credentials lock under which every process reads, changes and saves it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/process/context.h"
#include "base/fault/fault.h"
#include "base/json/json.h"
#include "base/files/lock_file.h"
#include "base/time/timestamp.h"
#include "cli/failures/error.h"

namespace velkin::cli {

// The saved sign-in, version 1. The file holds the keys in this order.
struct credentials {
  std::string AdminProof;    // admin_proof, left out when empty; never set or read, kept through saves
  int64_t Version = 1;       // version
  std::string Endpoint;      // endpoint: the MCP endpoint of the sign-in
  std::string Resource;      // resource: the protected resource that discovery named
  std::string Issuer;        // issuer: the authorization server's issuer
  std::string ClientID;      // client_id
  std::string TokenURL;      // token_url: the token endpoint used for refresh
  std::string AccessToken;   // access_token
  std::string TokenType;     // token_type
  base::Timestamp Expiry;    // expiry, UTC; the zero time when none is recorded
  std::string RefreshToken;  // refresh_token, possibly empty
  std::string AccountHint;   // account_hint: the account's display name
  std::vector<std::string> Scopes;  // scopes, left out when empty

  bool operator==(const credentials&) const = default;
};

// Compact JSON, keys in field order, < > & escaped, no final newline. Nothing when the expiry's year
// lies outside 0 to 9999.
std::optional<std::string> encodeCredentials(const credentials& c);
// Decodes a record: unknown keys are ignored, keys match case-insensitively, null leaves a field as it
// is. Nothing when the text is no JSON object or a field has the wrong type. The fields are not checked.
std::optional<credentials> decodeCredentials(std::string_view text);

// An address acceptable as the saved issuer or token endpoint: empty, or an absolute https address
// with a host, or http with a loopback host.
bool secureURL(std::string_view address);

// The parts of an OAuth token answer that the record keeps.
struct tokenAnswer {
  std::string accessToken;
  std::string tokenType;
  std::string refreshToken;
  base::Timestamp expiry;            // the zero time when the answer named none
  std::optional<json::Value> scope;  // the answer's "scope" member, as sent
};

// Copies a token into the record: a missing refresh token keeps the saved one, and a missing or blank
// "scope" keeps the saved scopes.
void setToken(credentials& c, const tokenAnswer& token);
// The scopes the answer granted, or the two requested ones ("velkin:access", "offline_access").
std::vector<std::string> grantedScopes(const tokenAnswer& token);

// "no config directory; set VELKIN_CONFIG_DIR": save and lock without a folder give this very fault.
base::FaultPtr errNoConfigDir();
bool isNoConfigDir(const base::FaultPtr& fault);

inline constexpr std::chrono::seconds credentialsLockWait{30};

// The credential store of one configuration folder.
class store {
 public:
  explicit store(std::string dir) : dir_(std::move(dir)) {}

  const std::string& dir() const { return dir_; }
  std::string path() const;  // dir joined with credentials.json
  [[nodiscard]] base::FaultPtr ensureDir() const;
  bool exists() const;

  // The saved record, or exit 5 "unauthenticated" / "credentials_unreadable" /
  // "credentials_not_private". The file must be a regular file (not a link) that belongs to the
  // effective user and that neither group nor others may write; strict also asks that of the folder,
  // and that neither group nor others may read the file. (Not strict, logout can still revoke the
  // tokens of a file that others could read.)
  [[nodiscard]] std::variant<credentials, Error> read(bool strict) const;

  // Writes the record atomically through a temporary file; errNoConfigDir without a folder. Takes no
  // lock: the caller holds the credentials lock. Temporary files that a killed save left behind go
  // first, once they are older than a live save's could be.
  [[nodiscard]] base::FaultPtr save(const credentials& c) const;

  // Deletes temporary files that a failed save of any process may have left.
  void sweep() const;

  struct [[nodiscard]] removal {
    bool removed = false;
    base::FaultPtr fault;
  };
  // Sweeps, then deletes the file: (false, none) when it was missing already.
  removal remove() const;

  struct [[nodiscard]] locked {
    std::unique_ptr<base::HeldLock> lock;  // set when taken; release it (or drop it) on every way out
    std::optional<Error> error;            // credentials_locked, credentials_not_private
    base::FaultPtr fault;                  // errNoConfigDir, the context's fault, the file system's
  };
  // Takes the credentials lock (the file's path with ".lock"), waiting up to wait. The folder is
  // created first and must belong to the effective user with no write permission for group or others.
  locked lock(const base::Context& ctx, std::chrono::steady_clock::duration wait = credentialsLockWait,
              const base::LockSettings& settings = {}) const;

 private:
  std::string dir_;
};

}  // namespace velkin::cli
