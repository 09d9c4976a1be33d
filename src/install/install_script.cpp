/*
 * Holds the shell installer as one raw string and turns it into the served text by putting the web
 * host in place of each mark. composeScript checks the host before it copies anything, because the
 * host becomes part of shell code. lastRevision stands beside the text it describes: an edit to
 * the script needs a new tag and date there, or buildCliInstall panics at the next start. The
 * script itself only defines functions until its last line calls main, so a copy cut short before
 * that line installs nothing.
 */
#include "install/install_script.h"

#include "base/panic/panic.h"
#include "base/text/text.h"

namespace velkin::install {

// The tag is taken over scriptSource with its marks still in place, so it is the same for every
// web host. The tag sent to clients is another one, computed from the composed script.
const scriptRevision lastRevision = {
    "\"107379160e230fc51576f4266c409f8b\"",
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 31} + std::chrono::hours{22},
};

// Every byte counts towards the source tag, shell comments included, and "#!" must stay the first
// two bytes. main downloads into a temporary folder, compares the archive with SHA256SUMS before
// unpacking, runs the new program once from a staged file in the target folder and only then moves
// it over the old one. fail exits with 1 and the signal traps do the same, so the EXIT trap's
// cleanup runs on these ways out as well. main empties tmp, new and fetching before it sets the
// traps, since cleanup reads them under set -u.
const std::string_view scriptSource = R"script(#!/bin/sh
# Installs the velkin command-line client on macOS and Linux:
#
#   curl -fsSL @WEB_HOST@/install.sh | sh
#
# Settings: VELKIN_INSTALL_DIR, the folder to install into (default ~/.local/bin), and
# VELKIN_INSTALL_BASE, the address to download from (default @WEB_HOST@/cli).
set -eu

fail() {
  printf 'velkin install: %s\n' "$1" >&2
  exit 1
}

cleanup() {
  if [ -n "$fetching" ]; then
    kill "$fetching" 2>/dev/null || true
    wait "$fetching" 2>/dev/null || true
  fi
  if [ -n "$new" ]; then rm -f "$new"; fi
  if [ -n "$tmp" ]; then rm -rf "$tmp"; fi
}

# Waits for the download started in the background. The shell runs a trap only once its foreground
# command has ended, and wget 1.x keeps downloading after a hang-up: waiting here, a signal ends the
# script at once, and cleanup stops the download.
finish() {
  fetching=$1
  if wait "$1"; then
    fetching=""
    return 0
  fi
  fetching=""
  return 1
}

# wget follows redirects to any scheme. Its log, wget 1.x's and wget2's alike, names every address
# fetched, each redirect's target included: with an https base, refuse a file when an address in the
# log is not https, or when the log names none. wget2 keeps its lock files in TMPDIR.
wget_https() {
  LC_ALL=C TMPDIR=$tmp wget -v -O "$2" -o "$tmp/wget.log" "$1" &
  if ! finish "$!"; then
    rm -f "$2"
    fail "cannot download $1"
  fi
  if ! LC_ALL=C grep -i 'https://' "$tmp/wget.log" >/dev/null ||
    LC_ALL=C sed 's|[Hh][Tt][Tt][Pp][Ss]://||g' "$tmp/wget.log" | LC_ALL=C grep '://' >/dev/null; then
    rm -f "$2"
    fail "cannot download $1: it was redirected off https"
  fi
}

download() {
  if command -v curl >/dev/null 2>&1; then
    case $base in
      http://*) curl -fsL --proto '=https,http' -o "$2" "$1" & ;;
      *) curl -fsL --proto '=https' -o "$2" "$1" & ;;
    esac
    finish "$!" || fail "cannot download $1"
  elif command -v wget >/dev/null 2>&1; then
    case $base in
      http://*)
        # A log file of its own keeps wget 1.x from leaving a wget-log in the caller's folder on a
        # hang-up; wget2 keeps its lock files in TMPDIR.
        TMPDIR=$tmp wget -q -O "$2" -o "$tmp/wget.log" "$1" &
        finish "$!" || fail "cannot download $1"
        ;;
      *) wget_https "$1" "$2" ;;
    esac
  else
    fail "neither curl nor wget is installed"
  fi
}

main() {
  tmp=""
  new=""
  fetching=""
  trap cleanup EXIT
  trap 'exit 1' HUP INT TERM

  base=${VELKIN_INSTALL_BASE:-@WEB_HOST@/cli}
  base=${base%/}

  os=$(uname -s)
  case $os in
    Darwin) os=darwin ;;
    Linux) os=linux ;;
    MINGW* | MSYS* | CYGWIN* | Windows_NT)
      printf '%s\n' "On Windows, download the zip, unzip it and put velkin.exe in a folder on your PATH:"
      printf '%s\n' "  $base/velkin_windows_amd64.zip"
      printf '%s\n' "Its checksum is in $base/SHA256SUMS."
      exit 0
      ;;
    *) fail "this system ($os) is not supported; velkin is built for macOS, Linux and Windows" ;;
  esac

  arch=$(uname -m)
  case $arch in
    x86_64 | amd64) arch=amd64 ;;
    arm64 | aarch64) arch=arm64 ;;
    *) fail "this processor ($arch) is not supported; velkin is built for x86_64 and arm64" ;;
  esac
  # A shell under Rosetta on an Apple silicon Mac reports x86_64.
  if [ "$os" = darwin ] && [ "$arch" = amd64 ] && command -v sysctl >/dev/null 2>&1; then
    if [ "$(sysctl -n sysctl.proc_translated 2>/dev/null || true)" = 1 ]; then arch=arm64; fi
  fi

  archive="velkin_${os}_${arch}.tar.gz"
  if [ -n "${VELKIN_INSTALL_DIR:-}" ]; then
    dir=$VELKIN_INSTALL_DIR
  else
    dir=${HOME:?HOME is not set; set VELKIN_INSTALL_DIR}/.local/bin
  fi
  dir=${dir%/}
  if [ -z "$dir" ]; then dir=/; fi

  tmp=$(mktemp -d "${TMPDIR:-/tmp}/velkin-install.XXXXXX")

  printf 'Downloading %s\n' "$archive"
  download "$base/$archive" "$tmp/$archive"
  download "$base/SHA256SUMS" "$tmp/SHA256SUMS"

  expected=""
  while IFS= read -r line || [ -n "$line" ]; do
    sum=${line%"  $archive"}
    if [ "$sum" != "$line" ] && [ "${#sum}" -eq 64 ]; then
      case $sum in
        *[!0123456789abcdef]*) ;;
        *) expected=$sum && break ;;
      esac
    fi
  done <"$tmp/SHA256SUMS"
  if [ -z "$expected" ]; then
    fail "SHA256SUMS has no checksum for $archive (a release may have just happened): run the line again; nothing was installed"
  fi

  if command -v sha256sum >/dev/null 2>&1; then
    actual=$(sha256sum <"$tmp/$archive")
  elif command -v shasum >/dev/null 2>&1; then
    actual=$(shasum -a 256 <"$tmp/$archive")
  else
    fail "neither sha256sum nor shasum is installed, so the download cannot be checked"
  fi
  if [ "${actual%% *}" != "$expected" ]; then
    fail "the checksum of $archive does not match SHA256SUMS (a release may have just happened): run the line again; nothing was installed"
  fi

  mkdir "$tmp/unpacked"
  if ! tar -xzf "$tmp/$archive" -C "$tmp/unpacked" velkin || [ ! -f "$tmp/unpacked/velkin" ]; then
    fail "cannot unpack $archive; nothing was installed"
  fi

  # Old variable names make velkin refuse to run: unset them for the trial run below.
  retired=""
  for name in PELGRA_ACCESS_TOKEN PELGRA_CONFIG_DIR PELGRA_DEBUG PELGRA_ENDPOINT PELGRA_OAUTH_CLIENT_ID PELGRA_WORK_SESSION; do
    eval "value=\${$name:-}"
    if [ -n "$value" ]; then retired="$retired $name"; fi
    unset "$name"
  done

  mkdir -p "$dir" || fail "cannot create $dir; set VELKIN_INSTALL_DIR to a folder you can write"
  if [ -d "$dir/velkin" ]; then
    fail "$dir/velkin is a folder; remove it or set VELKIN_INSTALL_DIR to another folder; nothing was installed"
  fi

  # Staged beside the old program: a temporary folder may not allow running programs, and the move
  # below never shows half a program.
  new=$(mktemp "$dir/.velkin.new.XXXXXX" 2>/dev/null) ||
    fail "cannot write to $dir; set VELKIN_INSTALL_DIR to a folder you can write"
  cp "$tmp/unpacked/velkin" "$new" || fail "cannot write to $dir; set VELKIN_INSTALL_DIR to a folder you can write"
  chmod 755 "$new" || fail "cannot make $new executable"

  if ! out=$("$new" version </dev/null 2>"$tmp/trial.err"); then
    # The first 300 characters (a character: a byte that does not continue one, then those that do);
    # a character the byte bound left unfinished is dropped.
    lead=$(printf '\300-\377')
    lead3=$(printf '\340-\377')
    lead4=$(printf '\360-\377')
    cont=$(printf '\200-\277')
    err=$(cat "$tmp/trial.err")
    err=$(printf '%s' "$err" | tr '\n' ' ' | cut -b 1-1200 |
      LC_ALL=C sed -e "s/^\(\(\([^$cont][$cont]*\)\{150\}\)\{2\}\).*/\1/" \
        -e "s/[$lead]\$//" -e "s/[$lead3][$cont]\$//" -e "s/[$lead4][$cont][$cont]\$//")
    fail "the downloaded velkin did not run: $err; nothing was installed"
  fi
  version=""
  line=$(printf '%s\n' "$out" | sed -n '/"version": *"/{p;q;}')
  if [ -n "$line" ]; then
    rest=${line#*\"version\":}
    while [ "${rest# }" != "$rest" ]; do rest=${rest# }; done
    rest=${rest#\"}
    version=${rest%%\"*}
  fi
  if [ -z "$version" ]; then
    fail "the downloaded velkin did not report its version; nothing was installed"
  fi

  mv -f "$new" "$dir/velkin" || fail "cannot replace $dir/velkin"
  if [ -d "$dir/velkin" ]; then
    rm -f "$dir/velkin/${new##*/}"
    fail "cannot replace $dir/velkin"
  fi
  new=""
  cmp -s "$tmp/unpacked/velkin" "$dir/velkin" || fail "cannot replace $dir/velkin"
  printf 'Installed velkin %s to %s\n' "$version" "$dir/velkin"

  case ":$PATH:" in
    *":$dir:"* | *":$dir/:"*) ;;
    *)
      printf '\n%s\n' "$dir is not on your PATH. Add this line to your shell's profile (~/.zshrc, ~/.bashrc or ~/.profile), then open a new terminal:"
      printf '%s\n' "  export PATH=\"$dir:\$PATH\""
      ;;
  esac

  found=$(command -v velkin 2>/dev/null || true)
  if [ -n "$found" ] && [ "$found" != "$dir/velkin" ] && [ "$found" != "$dir//velkin" ]; then
    printf '\n%s\n' "Another velkin at $found comes first on your PATH, so the shell runs it: remove it, or put $dir before its folder on your PATH."
  fi

  if [ -n "$retired" ]; then
    printf '\n%s\n' "velkin refuses to run while an old variable name is set: unset$retired and remove it from your shell's profile."
  fi

  printf '\n%s\n' "Next: velkin login"
}

main "$@"
)script";

namespace {

// shellSafe lets no "@" through, so a host cannot bring in a mark of its own.
constexpr std::string_view hostMark = "@WEB_HOST@";
constexpr std::string_view securePrefix = "https://";

// Lists what may pass, not what may not. The host stands unquoted inside
// ${VELKIN_INSTALL_BASE:-...}, where a "}" would end the expansion and "$" or a backquote would
// start another, and also in shell comments, which a line break would end.
bool shellSafe(std::string_view host) {
  // The loop finds no bad character in an empty host, so it has to be refused here.
  if (host.empty()) return false;
  for (char c : host) {
    // Plain ranges do not depend on the locale, and bytes above 127 fail whether char is signed or
    // not. The view over the literal leaves out its closing NUL, so a NUL in the host is refused
    // too.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              std::string_view("-._~:/").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string composeScript(std::string_view webHost) {
  // Goes first, so the https check below sees only a non-empty host of allowed characters.
  if (!shellSafe(webHost)) base::panic("cliinstall: the web host " + text::quote(webHost) + " cannot stand in the install script");
  // The script is fetched from the web host and installs from beneath it: a program to run comes
  // from there, so the address must be a secure one.
  if (!webHost.starts_with(securePrefix) || webHost.size() == securePrefix.size())
    base::panic("cliinstall: the web host " + text::quote(webHost) + " is not an https address");
  std::string script;
  // The script holds three marks, so room for four hosts covers the result without a second
  // allocation.
  script.reserve(scriptSource.size() + 4 * webHost.size());
  // Start of the text not copied yet.
  size_t at = 0;
  // The search runs over scriptSource and not over the result, so a host already filled in is
  // never searched. Each turn copies the text before a mark, then the host, and continues just
  // after the mark.
  for (size_t mark; (mark = scriptSource.find(hostMark, at)) != std::string_view::npos; at = mark + hostMark.size())
    script.append(scriptSource.substr(at, mark - at)).append(webHost);
  // The text after the last mark, which holds most of the script; with no mark at all, at is still
  // 0 and this copies everything.
  script.append(scriptSource.substr(at));
  return script;
}

}  // namespace velkin::install
