/*
 * Reads the command line into Options and supplies the help text. ParseOptions walks the arguments
 * once: switches without a value are handled first, then each remaining switch takes the argument
 * after it. Numbers pass through ToInt, which enforces the range given by the caller. Rules that
 * span several switches are checked after the loop, when all of them have been read.
 */
#include "Options.h"

#include <charconv>
#include <string_view>

namespace devserver {

namespace {

// Both bounds are allowed values. The end check refuses trailing text such as "80x", and out
// changes only on success.
bool ToInt(std::string_view text, std::int64_t& out, std::int64_t min, std::int64_t max) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

// Writes into o as it goes, so after a false return the switches before the bad one are already
// set. A repeated switch overwrites its earlier value, except --fault, which collects them all.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // The two switches without a value must be tested before the check for a following argument,
    // or they would fail as the last argument. Help does not end the loop, so a malformed switch
    // after it still makes the parse fail.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg == "--control") {
      o.control = true;
      continue;
    }
    // Names are not compared until further down, so at this point a known switch lacking its value
    // and an unknown last argument look the same. The message covers both.
    if (i + 1 >= argc) {
      error = "unknown switch or missing value: " + std::string(arg);
      return false;
    }
    // Takes the next argument whatever it looks like: "--db --control" sets the database name to
    // "--control" and leaves control off. The extra step of i keeps the value from being read as a
    // switch.
    std::string value = argv[++i];
    std::int64_t n = 0;
    if (arg == "--port") {
      if (!ToInt(value, n, 0, 65535)) {
        error = "--port needs a number from 0 to 65535";
        return false;
      }
      o.port = static_cast<int>(n);
    } else if (arg == "--db") {
      o.db = value;
    } else if (arg == "--content") {
      o.contentDir = value;
    } else if (arg == "--fallback-content") {
      o.fallbackContentDir = value;
    } else if (arg == "--tls-cert") {
      o.tlsCert = value;
    } else if (arg == "--tls-key") {
      o.tlsKey = value;
    } else if (arg == "--fault") {
      // Kept as raw text; only the number of arguments is checked here, so a malformed fault spec
      // does not make ParseOptions fail.
      o.faults.push_back(value);
    } else if (arg == "--public-base") {
      o.publicBase = value;
    } else if (arg == "--customer-link") {
      o.customerLink = value;
    } else if (arg == "--case-sign") {
      o.caseSign = value;
    } else if (arg == "--sms-code") {
      // Starts from the length test, then each character can only turn the result false. The code
      // stays a string, so leading zeros survive: "012345" remains six digits.
      bool digits = value.size() == 6;
      for (char c : value) digits = digits && c >= '0' && c <= '9';
      if (!digits) {
        error = "--sms-code needs six digits";
        return false;
      }
      o.smsCode = value;
    } else if (arg == "--code-ttl" || arg == "--code-interval" || arg == "--token-ttl") {
      // The limit is ten years of 365 days, or 315,360,000 seconds, and 0 is accepted. The braces
      // make the product 64-bit. All three switches share this check, and the conditional below
      // then selects the member that receives n.
      if (!ToInt(value, n, 0, std::int64_t{10} * 365 * 24 * 3600)) {
        error = std::string(arg) + " needs a number of seconds";
        return false;
      }
      (arg == "--code-ttl"        ? o.codeTtl
       : arg == "--code-interval" ? o.codeInterval
                                  : o.tokenTtl) = n;
    } else {
      error = "unknown switch: " + std::string(arg);
      return false;
    }
  }
  // The two emptiness tests differ only when exactly one of the pair is set. Doing this after the
  // loop lets the switches come in either order; an empty value counts as not given.
  if (o.tlsCert.empty() != o.tlsKey.empty()) {
    error = "--tls-cert and --tls-key go together";
    return false;
  }
  return true;
}

// The raw string is printed exactly as laid out here, line breaks and indentation included. Its
// defaults are typed by hand and repeat those in Options and in the fault kind table: 2592000, for
// example, is the 30 * 24 * 3600 of tokenTtl. A change to a switch, default or fault kind must be
// made here too.
std::string HelpText() {
  return R"(lumi-devserver: local stand-in for Lumi's backend API, content server and log service.
It listens on 127.0.0.1 only and keeps its data in one SQLite database.

Usage: lumi-devserver [switches]

  --port N              port to listen on (default 8765); 0 picks a free port. Once listening the
                        server prints one line "lumi-devserver listening on http://127.0.0.1:PORT"
                        (https in TLS mode) to stdout; everything else goes to stderr.
  --db FILE             SQLite database file (default: in memory, gone at exit). A file keeps
                        users, tokens and records across restarts.
  --content DIR         folder served as the content tree (package tree, pictures, sounds, texts).
                        GET /QelShuXue/REST serves DIR/REST (or DIR/QelShuXue/REST when DIR holds
                        that folder); any other GET path is looked up below DIR as well.
  --fallback-content DIR
                        tree served under /fallback/... (default: the --content tree), so the
                        app's fallback content base can point at the same server.
  --tls-cert FILE --tls-key FILE
                        serve HTTPS with this PEM certificate and key (tests make both with a
                        throwaway CA).
  --fault PATH,KIND[,VALUE[,COUNT]]
                        inject a fault from the start (repeatable). PATH is an exact request path,
                        a prefix ending in "*", or "*" for all. KIND and VALUE:
                          delay    VALUE ms before the normal reply (default 1000)
                          reset    the connection is reset before any reply byte
                          status   HTTP status VALUE with a plain-text body (default 500)
                          html     an HTML page with status 200 instead of the reply
                          truncate the reply's Content-Length is announced but only VALUE bytes
                                   (default half) are sent, then the connection closes
                          code     the envelope {"code":VALUE,...} with status 200 (default -1)
                        COUNT: how many matching requests get it (default 0 = until cleared).
  --control             enable the loopback control endpoints under /__control/ (tests):
                          POST /__control/fault {"path","kind","value","count"}
                          POST /__control/faults/clear {"path"?}   GET /__control/faults
                          GET  /__control/hits[?path=P]   GET /__control/last?path=P
                          GET  /__control/records/KIND  (log_reports, click_logs, leads,
                               evaluations, users)
                          POST /__control/reset  (faults, hit counts, data back to the samples)
                          POST /__control/clock {"advance": SECONDS}
                          POST /__control/expire_tokens {"phone"?}
                          POST /__control/cases {"type": 1|2, "count": N}
                          POST /__control/user {"phone", "password"?}  ->  {"token"}
                          GET  /__control/ping
  --public-base URL     base put in front of media paths in replies (default: the listening
                        address), for when the app reaches the server under another name.
  --customer-link URL   customer-service link of the home data (default: the server's own
                        page /service/contact).
  --case-sign VALUE     signature that the classic-case request must carry (default: any
                        21 letters and digits are accepted).
  --sms-code CODE       every SMS code is CODE (six digits) instead of a random one, so that a
                        scripted test can log in by code without reading the server's log. For
                        scripted tests only; off by default.
  --code-ttl SECONDS    lifetime of an SMS code (default 300).
  --code-interval SECONDS
                        least time between two codes for one phone and purpose (default 60).
  --token-ttl SECONDS   lifetime of a login token (default 2592000, 30 days).
  --help                this text.

SMS codes are not sent anywhere: each code is printed to the server's log (stderr) as
  SMS code for PHONE (type T): CODE
Passwords are stored salted and hashed; tokens and passwords never reach the log.

How the app finds the server: the app reads the settings api_base, content_base,
fallback_content_base and log_base from the environment variables LUMI_API_BASE,
LUMI_CONTENT_BASE, LUMI_FALLBACK_CONTENT_BASE and LUMI_LOG_BASE, else from its settings file
($XDG_CONFIG_HOME/lumi/settings.json, keys of the same names). For a server on port 8765:
  LUMI_API_BASE=http://127.0.0.1:8765              (backend paths /app/...)
  LUMI_CONTENT_BASE=http://127.0.0.1:8765          (the app adds /QelShuXue)
  LUMI_FALLBACK_CONTENT_BASE=http://127.0.0.1:8765/fallback
  LUMI_LOG_BASE=http://127.0.0.1:8765              (GET /logstores/kivra/track?...)
With TLS use https:// and give the app the CA file as its ca_file setting (LUMI_CA_FILE).

SIGINT or SIGTERM stops the server cleanly.
)";
}

}  // namespace devserver
