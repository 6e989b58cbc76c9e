#include "core/http_client.h"

#include <windows.h>
// winhttp.h needs the types of windows.h.
#include <fmt/format.h>
#include <winhttp.h>

#include "base/unicode.h"
#include "core/unique_handle.h"
#include "core/wide.h"

#ifndef VQ_PRODUCT_DOMAIN
#define VQ_PRODUCT_DOMAIN ""
#endif

namespace vq::core {
namespace {

constexpr DWORD kReadPiece = 65536;
constexpr DWORD kTls12And13 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
constexpr std::string_view kDefaultAgent = "VQControl";

// The flags of the last secure failure on this thread; requests are synchronous, so WinHTTP calls the
// status callback on the thread that runs the request.
thread_local std::uint32_t secure_failure_flags = 0;

void CALLBACK http_status_callback(HINTERNET, DWORD_PTR, DWORD status, LPVOID information, DWORD length) {
  if (status == WINHTTP_CALLBACK_STATUS_SECURE_FAILURE && information != nullptr && length >= sizeof(DWORD)) {
    secure_failure_flags = *static_cast<const DWORD*>(information);
  }
}

bool is_agent_header(const std::pair<std::string, std::string>& header) {
  return base::ascii_iequals(header.first, "User-Agent");
}

// Every header but the agent's goes out as an extra header: WinHTTP sends the agent name itself.
bool is_extra_header(const std::pair<std::string, std::string>& header) { return !is_agent_header(header); }

std::string secure_failure_text(std::uint32_t flags) {
  if (flags & WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID) {
    return "la fecha y hora de tu PC están mal: corrígelas en Configuración → Hora e idioma → Sincronizar "
           "ahora";
  }
  if (flags & WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA) {
    return "Windows no confía en el certificado del sitio: casi siempre es el antivirus revisando conexiones "
           "seguras (escaneo HTTPS/SSL) o un proxy; también pasa si a Windows le faltan certificados raíz "
           "(Windows Update)";
  }
  if (flags & WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID) {
    const std::string_view domain = VQ_PRODUCT_DOMAIN;
    return fmt::format("respondió un servidor que no es {}: revisa el antivirus, el proxy o el DNS",
                       domain.empty() ? std::string_view("el de VQ Control") : domain);
  }
  if (flags & WINHTTP_CALLBACK_STATUS_FLAG_CERT_REV_FAILED) {
    return "no se pudo comprobar si el certificado sigue vigente: el firewall o la red bloquea esa consulta";
  }
  if (flags & WINHTTP_CALLBACK_STATUS_FLAG_SECURITY_CHANNEL_ERROR) {
    return "Windows no pudo hacer la conexión segura (TLS 1.2/1.3): actualiza Windows";
  }
  return "falló la conexión segura: revisa la fecha y hora de tu PC y si el antivirus revisa conexiones "
         "HTTPS";
}

base::Failure last_failure() { return base::failure(http_error_text(GetLastError(), secure_failure_flags)); }

// WinHTTP brings the certificate and TLS libraries with it. Linked, they would be loaded at start and
// stay resident, several megabytes beside the game, though most runs never ask the web for anything:
// it is loaded at the first request and stays loaded.
struct WinHttp {
  decltype(&::WinHttpOpen) open = nullptr;
  decltype(&::WinHttpSetTimeouts) set_timeouts = nullptr;
  decltype(&::WinHttpSetOption) set_option = nullptr;
  decltype(&::WinHttpSetStatusCallback) set_status_callback = nullptr;
  decltype(&::WinHttpConnect) connect = nullptr;
  decltype(&::WinHttpOpenRequest) open_request = nullptr;
  decltype(&::WinHttpSendRequest) send_request = nullptr;
  decltype(&::WinHttpReceiveResponse) receive_response = nullptr;
  decltype(&::WinHttpQueryHeaders) query_headers = nullptr;
  decltype(&::WinHttpReadData) read_data = nullptr;
};

template <class Function>
void resolve(HMODULE module, Function& slot, const char* name) {
  slot = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Null when the library or one of its functions is missing.
const WinHttp* win_http() {
  static const std::optional<WinHttp> api = []() -> std::optional<WinHttp> {
    const HMODULE module = LoadLibraryW(L"winhttp.dll");
    if (module == nullptr) return std::nullopt;
    WinHttp loaded;
    resolve(module, loaded.open, "WinHttpOpen");
    resolve(module, loaded.set_timeouts, "WinHttpSetTimeouts");
    resolve(module, loaded.set_option, "WinHttpSetOption");
    resolve(module, loaded.set_status_callback, "WinHttpSetStatusCallback");
    resolve(module, loaded.connect, "WinHttpConnect");
    resolve(module, loaded.open_request, "WinHttpOpenRequest");
    resolve(module, loaded.send_request, "WinHttpSendRequest");
    resolve(module, loaded.receive_response, "WinHttpReceiveResponse");
    resolve(module, loaded.query_headers, "WinHttpQueryHeaders");
    resolve(module, loaded.read_data, "WinHttpReadData");
    const bool complete = loaded.open && loaded.set_timeouts && loaded.set_option &&
                          loaded.set_status_callback && loaded.connect && loaded.open_request &&
                          loaded.send_request && loaded.receive_response && loaded.query_headers &&
                          loaded.read_data;
    if (!complete) return std::nullopt;
    return loaded;
  }();
  return api ? &*api : nullptr;
}

// The Content-Length header as a number, read from its text: Wine has no 64-bit number form of it.
std::optional<std::uint64_t> announced_length(const WinHttp& api, void* request) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!api.query_headers(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                         WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  std::uint64_t length = 0;
  const wchar_t* at = text;
  for (; *at >= L'0' && *at <= L'9'; ++at) {
    if (length > (UINT64_MAX - 9) / 10) return std::nullopt;
    length = length * 10 + static_cast<std::uint64_t>(*at - L'0');
  }
  if (at == text || *at != 0) return std::nullopt;
  return length;
}

}  // namespace

std::string http_error_text(std::uint32_t code, std::uint32_t secure_flags) {
  std::string text = "error de red " + std::to_string(code);
  std::string explanation;
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
      explanation = "tardó demasiado en responder: revisa tu internet";
      break;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      explanation = "no se encontró el servidor (DNS): revisa tu internet o el DNS";
      break;
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_CONNECTION_ERROR:
      explanation = "no se pudo conectar: un firewall, antivirus o VPN lo está bloqueando";
      break;
    case ERROR_WINHTTP_SECURE_FAILURE:
      explanation = "conexión segura rechazada: " + secure_failure_text(secure_flags);
      break;
    case ERROR_WINHTTP_AUTODETECTION_FAILED:
      explanation = "el proxy automático de Windows falló: revisa Configuración → Red → Proxy";
      break;
    default:
      return text;
  }
  return text + " (" + explanation + ")";
}

std::optional<UrlParts> split_url(std::string_view url) {
  UrlParts parts;
  if (url.starts_with("https://")) {
    parts.secure = true;
    parts.port = 443;
    url.remove_prefix(8);
  } else if (url.starts_with("http://")) {
    parts.port = 80;
    url.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  const std::size_t slash = url.find('/');
  std::string_view host = url.substr(0, slash);
  parts.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  const std::size_t colon = host.rfind(':');
  if (colon != std::string_view::npos) {
    const std::string_view digits = host.substr(colon + 1);
    if (digits.find_first_not_of("0123456789") == std::string_view::npos) {
      if (digits.empty() || digits.size() > 5) return std::nullopt;
      const unsigned long port = std::stoul(std::string(digits));
      if (port > 65535) return std::nullopt;
      parts.port = static_cast<std::uint16_t>(port);
      host = host.substr(0, colon);
    }
  }
  parts.host = std::string(host);
  return parts;
}

base::Result<HttpResponse> http_request(std::string_view method, std::string_view url,
                                        const HttpHeaders& headers, std::optional<std::string_view> body,
                                        int timeout_ms, const ChunkSink& sink) {
  const std::optional<UrlParts> parts = split_url(url);
  if (!parts) return base::failure("URL no válida");

  std::string agent(kDefaultAgent);
  for (const auto& header : headers) {
    if (is_agent_header(header)) {
      agent = header.second;
      break;
    }
  }
  const WinHttp* loaded = win_http();
  if (loaded == nullptr) return last_failure();
  const WinHttp& api = *loaded;
  const std::wstring wide_agent = to_wide(agent);
  UniqueInternet session(api.open(wide_agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) {
    session.reset(api.open(wide_agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                           WINHTTP_NO_PROXY_BYPASS, 0));
  }
  secure_failure_flags = 0;
  if (!session) return last_failure();

  api.set_timeouts(session.get(), timeout_ms, timeout_ms, timeout_ms, timeout_ms);
  DWORD protocols = kTls12And13;
  if (!api.set_option(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
    protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    api.set_option(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
  }
  api.set_status_callback(session.get(), http_status_callback, WINHTTP_CALLBACK_FLAG_SECURE_FAILURE, 0);

  const UniqueInternet connection(api.connect(session.get(), to_wide(parts->host).c_str(), parts->port, 0));
  if (!connection) return last_failure();
  const UniqueInternet request(api.open_request(
      connection.get(), to_wide(method).c_str(), to_wide(parts->path).c_str(), nullptr, WINHTTP_NO_REFERER,
      WINHTTP_DEFAULT_ACCEPT_TYPES, parts->secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return last_failure();

  std::string extra;
  for (const auto& header : headers) {
    if (is_extra_header(header)) extra += header.first + ": " + header.second + "\r\n";
  }
  const std::wstring wide_extra = to_wide(extra);
  void* data = body ? const_cast<char*>(body->data()) : WINHTTP_NO_REQUEST_DATA;
  const DWORD data_size = body ? static_cast<DWORD>(body->size()) : 0;
  if (!api.send_request(request.get(),
                        wide_extra.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : wide_extra.c_str(),
                        wide_extra.empty() ? 0 : static_cast<DWORD>(-1L), data, data_size, data_size, 0) ||
      !api.receive_response(request.get(), nullptr)) {
    return last_failure();
  }

  HttpResponse response;
  DWORD status = 0;
  DWORD status_size = sizeof status;
  if (api.query_headers(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size, WINHTTP_NO_HEADER_INDEX)) {
    response.status = static_cast<std::uint16_t>(status);
  }
  response.announced_length = announced_length(api, request.get());
  std::vector<char> piece(kReadPiece);
  for (;;) {
    DWORD read = 0;
    if (!api.read_data(request.get(), piece.data(), kReadPiece, &read)) return last_failure();
    if (read == 0) break;
    response.received += read;
    const std::string_view chunk(piece.data(), read);
    if (sink) {
      if (!sink(chunk)) {
        response.stopped = true;
        break;
      }
      continue;
    }
    response.body.append(chunk);
    if (response.body.size() > kMaxHttpBody) {
      response.stopped = true;
      break;
    }
  }
  return response;
}

std::optional<base::Json> http_get_json(std::string_view url, const HttpHeaders& headers) {
  constexpr int kTimeoutMs = 5000;
  const auto response = http_request("GET", url, headers, std::nullopt, kTimeoutMs);
  if (!response || response->status >= 400) return std::nullopt;
  return base::parse_json(response->body);
}

}  // namespace vq::core
