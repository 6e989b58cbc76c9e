#include "sys/screen_text.h"

#include <d3d11.h>
#include <dxgi.h>
#include <inspectable.h>
#include <roapi.h>
#include <windows.h>
#include <winstring.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "core/wide.h"
#include "sys/library_exports.h"

// The WinRT interfaces of screen capture, bitmaps and text recognition, declared slot by slot: the
// compiler's own headers for them do not compile as C++. They stay out of anonymous namespaces, where
// GCC would turn their calls into aborts.
// COM interfaces are released, never deleted, so they have no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
namespace vq::sys::winrt_abi {

struct SizeInt32 {
  std::int32_t width;
  std::int32_t height;
};
static_assert(sizeof(SizeInt32) == 8);

using TimeSpan = std::int64_t;  // 100 ns units

struct IDirect3DDevice : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Trim() = 0;
};
struct IDirect3DSurface : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Description(void* description) = 0;
};
struct IDirect3DDxgiInterfaceAccess : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, void** out) = 0;
};
struct IClosable : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};
struct IGraphicsCaptureItem : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_DisplayName(HSTRING* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(SizeInt32* out) = 0;
};
struct IGraphicsCaptureItemInterop : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateForWindow(HWND window, REFIID iid, void** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateForMonitor(HMONITOR monitor, REFIID iid, void** out) = 0;
};
struct IGraphicsCaptureSession : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE StartCapture() = 0;
};
struct IGraphicsCaptureSession2 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_IsCursorCaptureEnabled(boolean* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsCursorCaptureEnabled(boolean value) = 0;
};
struct IGraphicsCaptureSession3 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_IsBorderRequired(boolean* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsBorderRequired(boolean value) = 0;
};
struct IGraphicsCaptureSession5 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_MinUpdateInterval(TimeSpan* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_MinUpdateInterval(TimeSpan value) = 0;
};
struct IGraphicsCaptureSessionStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE IsSupported(boolean* out) = 0;
};
struct IDirect3D11CaptureFrame : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Surface(IDirect3DSurface** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SystemRelativeTime(TimeSpan* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentSize(SizeInt32* out) = 0;
};
struct IDirect3D11CaptureFramePool : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Recreate(IDirect3DDevice* device, std::int32_t format,
                                             std::int32_t buffers, SizeInt32 size) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryGetNextFrame(IDirect3D11CaptureFrame** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_FrameArrived(void* handler, std::int64_t* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_FrameArrived(std::int64_t token) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCaptureSession(IGraphicsCaptureItem* item,
                                                         IGraphicsCaptureSession** out) = 0;
};
struct IDirect3D11CaptureFramePoolStatics2 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateFreeThreaded(IDirect3DDevice* device, std::int32_t format,
                                                       std::int32_t buffers, SizeInt32 size,
                                                       IDirect3D11CaptureFramePool** out) = 0;
};
struct IBuffer : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Capacity(UINT32* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Length(UINT32* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Length(UINT32 value) = 0;
};
struct ICryptographicBufferStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Compare(IBuffer* a, IBuffer* b, boolean* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GenerateRandom(UINT32 length, IBuffer** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GenerateRandomNumber(UINT32* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFromByteArray(UINT32 length, BYTE* bytes, IBuffer** out) = 0;
};
struct ISoftwareBitmap : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_BitmapPixelFormat(std::int32_t* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_BitmapAlphaMode(std::int32_t* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PixelWidth(std::int32_t* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PixelHeight(std::int32_t* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(boolean* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DpiX(double value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DpiX(double* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DpiY(double value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DpiY(double* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockBuffer(std::int32_t mode, void** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyTo(ISoftwareBitmap* bitmap) = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyFromBuffer(IBuffer* buffer) = 0;
};
struct ISoftwareBitmapFactory : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Create(std::int32_t format, std::int32_t width, std::int32_t height,
                                           ISoftwareBitmap** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateWithAlpha(std::int32_t format, std::int32_t width,
                                                    std::int32_t height, std::int32_t alpha,
                                                    ISoftwareBitmap** out) = 0;
};
struct ILanguage : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_LanguageTag(HSTRING* out) = 0;
};
struct ILanguageFactory : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateLanguage(HSTRING tag, ILanguage** out) = 0;
};
struct IOcrLine : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Words(void** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* out) = 0;
};
struct IOcrLineList : IInspectable {  // IVectorView<OcrLine>
  virtual HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, IOcrLine** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(UINT32* out) = 0;
};
struct IOcrResult : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Lines(IOcrLineList** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TextAngle(void** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* out) = 0;
};
struct IOcrResultOperation : IInspectable {  // IAsyncOperation<OcrResult>
  virtual HRESULT STDMETHODCALLTYPE put_Completed(void* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(void** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(IOcrResult** out) = 0;
};
struct IAsyncState : IInspectable {  // IAsyncInfo
  virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Status(std::int32_t* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};
struct IOcrEngine : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE RecognizeAsync(ISoftwareBitmap* bitmap, IOcrResultOperation** out) = 0;
};
struct IOcrEngineStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_MaxImageDimension(UINT32* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AvailableRecognizerLanguages(void** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsLanguageSupported(ILanguage* language, boolean* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryCreateFromLanguage(ILanguage* language, IOcrEngine** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryCreateFromUserProfileLanguages(IOcrEngine** out) = 0;
};

constexpr GUID kIidGraphicsCaptureItemInterop{
    0x3628e81b, 0x3cac, 0x4c60, {0xb7, 0xf4, 0x23, 0xce, 0x0e, 0x0c, 0x33, 0x56}};
constexpr GUID kIidGraphicsCaptureItem{
    0x79c3f95b, 0x31f7, 0x4ec2, {0xa4, 0x64, 0x63, 0x2e, 0xf5, 0xd3, 0x07, 0x60}};
constexpr GUID kIidFramePoolStatics2{
    0x589b103f, 0x6bbc, 0x5df5, {0xa9, 0x91, 0x02, 0xe2, 0x8b, 0x3b, 0x66, 0xd5}};
constexpr GUID kIidSessionStatics{
    0x2224a540, 0x5974, 0x49aa, {0xb2, 0x32, 0x08, 0x82, 0x53, 0x6f, 0x4c, 0xb5}};
constexpr GUID kIidSession2{0x2c39ae40, 0x7d2e, 0x5044, {0x80, 0x4e, 0x8b, 0x67, 0x99, 0xd4, 0xcf, 0x9e}};
constexpr GUID kIidSession3{0xf2cdd966, 0x22ae, 0x5ea1, {0x95, 0x96, 0x3a, 0x28, 0x93, 0x44, 0xc3, 0xbe}};
constexpr GUID kIidSession5{0x67c0ea62, 0x1f85, 0x5061, {0x92, 0x5a, 0x23, 0x9b, 0xe0, 0xac, 0x09, 0xcb}};
constexpr GUID kIidClosable{0x30d5a829, 0x7fa4, 0x4026, {0x83, 0xbb, 0xd7, 0x5b, 0xae, 0x4e, 0xa9, 0x9e}};
constexpr GUID kIidDirect3DDevice{
    0xa37624ab, 0x8d5f, 0x4650, {0x9d, 0x3e, 0x9e, 0xae, 0x3d, 0x9b, 0xc6, 0x70}};
constexpr GUID kIidDxgiInterfaceAccess{
    0xa9b3d012, 0x3df2, 0x4ee3, {0xb8, 0xd1, 0x86, 0x95, 0xf4, 0x57, 0xd3, 0xc1}};
constexpr GUID kIidSoftwareBitmapFactory{
    0xc99feb69, 0x2d62, 0x4d47, {0xa6, 0xb3, 0x4f, 0xdb, 0x6a, 0x07, 0xfd, 0xf8}};
constexpr GUID kIidCryptographicBufferStatics{
    0x320b7e22, 0x3cb0, 0x4cdf, {0x86, 0x63, 0x1d, 0x28, 0x91, 0x00, 0x65, 0xeb}};
constexpr GUID kIidLanguageFactory{
    0x9b0252ac, 0x0c27, 0x44f8, {0xb7, 0x92, 0x97, 0x93, 0xfb, 0x66, 0xc6, 0x3e}};
constexpr GUID kIidOcrEngineStatics{
    0x5bffa85a, 0x3384, 0x3540, {0x99, 0x40, 0x69, 0x91, 0x20, 0xd4, 0x28, 0xa8}};
constexpr GUID kIidAsyncInfo{0x00000036, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace vq::sys::winrt_abi
#pragma GCC diagnostic pop

namespace vq::sys {
namespace {

using namespace winrt_abi;

constexpr std::int32_t kPixelFormatBgra8 = 87;  // the same number as a DirectX and as a bitmap format
constexpr std::int32_t kAlphaPremultiplied = 0;
constexpr std::int32_t kAsyncStarted = 0;
constexpr std::int32_t kAsyncCompleted = 1;
constexpr INT kLowestGpuPriority = -7;
constexpr TimeSpan kHalfSecond = 5'000'000;
constexpr auto kFramePoll = std::chrono::milliseconds(50);
constexpr auto kRecognitionPoll = std::chrono::milliseconds(10);

// An owned COM reference.
template <class T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  Com(Com&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Com& operator=(Com&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ~Com() { reset(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  template <class U>
  Com<U> query(const GUID& iid) const {
    Com<U> other;
    if (p_) p_->QueryInterface(iid, other.put_void());
    return other;
  }

 private:
  T* p_ = nullptr;
};

class HString {
 public:
  explicit HString(std::wstring_view text) {
    if (FAILED(WindowsCreateString(text.data(), static_cast<UINT32>(text.size()), &h_))) h_ = nullptr;
  }
  HString() = default;
  HString(const HString&) = delete;
  HString& operator=(const HString&) = delete;
  ~HString() {
    if (h_) WindowsDeleteString(h_);
  }
  HSTRING get() const { return h_; }
  HSTRING* put() { return &h_; }
  std::string utf8() const {
    UINT32 length = 0;
    const wchar_t* text = WindowsGetStringRawBuffer(h_, &length);
    return core::from_wide(std::wstring_view(text ? text : L"", text ? length : 0));
  }

 private:
  HSTRING h_ = nullptr;
};

// The factory of a runtime class. A thread that has not joined COM joins the multithreaded
// apartment once and asks again.
template <class T>
Com<T> activation_factory(std::wstring_view class_name, const GUID& iid) {
  const HString name(class_name);
  Com<T> factory;
  HRESULT result = RoGetActivationFactory(name.get(), iid, factory.put_void());
  if (result == CO_E_NOTINITIALIZED) {
    CO_MTA_USAGE_COOKIE cookie{};
    if (SUCCEEDED(CoIncrementMTAUsage(&cookie)))
      result = RoGetActivationFactory(name.get(), iid, factory.put_void());
  }
  if (FAILED(result)) factory.reset();
  return factory;
}

template <class T>
void close_object(const Com<T>& object) {
  if (const Com<IClosable> closable = object.template query<IClosable>(kIidClosable)) closable->Close();
}

using CreateDeviceFromDxgi = HRESULT(WINAPI*)(IDXGIDevice*, IInspectable**);

// The WinRT wrapper of a Direct3D device; the export is looked up because not every system has it.
Com<IDirect3DDevice> winrt_device(ID3D11Device* device) {
  const HMODULE module = GetModuleHandleW(L"d3d11.dll");
  const auto create = module ? reinterpret_cast<CreateDeviceFromDxgi>(reinterpret_cast<void*>(
                                   GetProcAddress(module, "CreateDirect3D11DeviceFromDXGIDevice")))
                             : nullptr;
  if (!create) return {};
  Com<IDXGIDevice> dxgi;
  if (FAILED(device->QueryInterface(__uuidof(IDXGIDevice), dxgi.put_void()))) return {};
  dxgi->SetGPUThreadPriority(kLowestGpuPriority);  // a refusal leaves the normal priority
  Com<IInspectable> inspectable;
  if (FAILED(create(dxgi.get(), inspectable.put()))) return {};
  return inspectable.query<IDirect3DDevice>(kIidDirect3DDevice);
}

void relax_session(const Com<IGraphicsCaptureSession>& session) {
  if (auto s2 = session.query<IGraphicsCaptureSession2>(kIidSession2)) s2->put_IsCursorCaptureEnabled(false);
  if (auto s3 = session.query<IGraphicsCaptureSession3>(kIidSession3)) s3->put_IsBorderRequired(false);
  if (auto s5 = session.query<IGraphicsCaptureSession5>(kIidSession5)) s5->put_MinUpdateInterval(kHalfSecond);
}

}  // namespace

struct MonitorCapture::Objects {
  Com<ID3D11Device> device;
  Com<ID3D11DeviceContext> context;
  Com<IDirect3DDevice> winrt_device;
  Com<IGraphicsCaptureItem> item;
  Com<IDirect3D11CaptureFramePool> pool;
  Com<IGraphicsCaptureSession> session;

  ~Objects() {
    close_object(session);
    close_object(pool);
  }
};

struct TextRecogniser::Objects {
  Com<IOcrEngineStatics> statics;
  Com<IOcrEngine> engine;
  Com<ISoftwareBitmapFactory> bitmaps;
  Com<ICryptographicBufferStatics> buffers;
};

bool screen_capture_supported() {
  const auto statics = activation_factory<IGraphicsCaptureSessionStatics>(
      L"Windows.Graphics.Capture.GraphicsCaptureSession", kIidSessionStatics);
  boolean supported = false;
  return statics && SUCCEEDED(statics->IsSupported(&supported)) && supported;
}

std::optional<std::uintptr_t> foreground_monitor_of(std::uint32_t pid) {
  const HWND window = GetForegroundWindow();
  if (!window) return std::nullopt;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != pid) return std::nullopt;
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  if (!monitor) return std::nullopt;
  return reinterpret_cast<std::uintptr_t>(monitor);
}

MonitorCapture::MonitorCapture(std::uintptr_t monitor, std::unique_ptr<Objects> objects)
    : monitor_(monitor), objects_(std::move(objects)) {}
MonitorCapture::~MonitorCapture() = default;

// Direct3D brings the graphics driver's libraries with it: loaded only when a capture starts, they are
// not resident in every run.
decltype(&::D3D11CreateDevice) create_device() {
  return reinterpret_cast<decltype(&::D3D11CreateDevice)>(
      library_export(load_library("d3d11.dll"), "D3D11CreateDevice"));
}

std::unique_ptr<MonitorCapture> MonitorCapture::start(std::uintptr_t monitor) {
  const auto create = create_device();
  if (create == nullptr) return nullptr;
  auto o = std::make_unique<Objects>();
  const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  if (FAILED(create(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, &level, 1,
                    D3D11_SDK_VERSION, o->device.put(), nullptr, o->context.put())))
    return nullptr;
  o->winrt_device = winrt_device(o->device.get());
  if (!o->winrt_device) return nullptr;

  const auto interop = activation_factory<IGraphicsCaptureItemInterop>(
      L"Windows.Graphics.Capture.GraphicsCaptureItem", kIidGraphicsCaptureItemInterop);
  if (!interop || FAILED(interop->CreateForMonitor(reinterpret_cast<HMONITOR>(monitor),
                                                   kIidGraphicsCaptureItem, o->item.put_void())))
    return nullptr;
  SizeInt32 size{};
  if (!o->item || FAILED(o->item->get_Size(&size))) return nullptr;

  const auto pools = activation_factory<IDirect3D11CaptureFramePoolStatics2>(
      L"Windows.Graphics.Capture.Direct3D11CaptureFramePool", kIidFramePoolStatics2);
  if (!pools ||
      FAILED(pools->CreateFreeThreaded(o->winrt_device.get(), kPixelFormatBgra8, 1, size, o->pool.put())) ||
      !o->pool)
    return nullptr;
  if (FAILED(o->pool->CreateCaptureSession(o->item.get(), o->session.put())) || !o->session) return nullptr;
  relax_session(o->session);
  if (FAILED(o->session->StartCapture())) return nullptr;
  return std::unique_ptr<MonitorCapture>(new MonitorCapture(monitor, std::move(o)));
}

MonitorCapture::Outcome MonitorCapture::next_frame(std::chrono::milliseconds wait, CapturedFrame& frame) {
  const auto began = std::chrono::steady_clock::now();
  Com<IDirect3D11CaptureFrame> captured;
  while (FAILED(objects_->pool->TryGetNextFrame(captured.put())) || !captured) {
    if (std::chrono::steady_clock::now() - began >= wait) return Outcome::no_frame;
    std::this_thread::sleep_for(kFramePoll);
  }
  SizeInt32 content{};
  Com<IDirect3DSurface> surface;
  if (FAILED(captured->get_ContentSize(&content)) || FAILED(captured->get_Surface(surface.put())) || !surface)
    return Outcome::unreadable;
  const auto access = surface.query<IDirect3DDxgiInterfaceAccess>(kIidDxgiInterfaceAccess);
  Com<ID3D11Texture2D> texture;
  if (!access || FAILED(access->GetInterface(__uuidof(ID3D11Texture2D), texture.put_void())) || !texture)
    return Outcome::unreadable;
  D3D11_TEXTURE2D_DESC description{};
  texture->GetDesc(&description);
  const UINT width = std::min<UINT>(description.Width, static_cast<UINT>(std::max(content.width, 0)));
  const UINT height = std::min<UINT>(description.Height, static_cast<UINT>(std::max(content.height, 0)));
  frame = CapturedFrame{};
  if (width == 0 || height == 0) return Outcome::read;

  D3D11_TEXTURE2D_DESC staging_description{};
  staging_description.Width = width;
  staging_description.Height = height;
  staging_description.MipLevels = 1;
  staging_description.ArraySize = 1;
  staging_description.Format = description.Format;
  staging_description.SampleDesc.Count = 1;
  staging_description.Usage = D3D11_USAGE_STAGING;
  staging_description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  Com<ID3D11Texture2D> staging;
  if (FAILED(objects_->device->CreateTexture2D(&staging_description, nullptr, staging.put())))
    return Outcome::unreadable;
  const D3D11_BOX box{0, 0, 0, width, height, 1};
  objects_->context->CopySubresourceRegion(staging.get(), 0, 0, 0, 0, texture.get(), 0, &box);
  close_object(captured);

  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(objects_->context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped)))
    return Outcome::unreadable;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(std::size_t{width} * height * 4);
  for (UINT y = 0; y < height; ++y) {
    std::memcpy(frame.pixels.data() + std::size_t{y} * width * 4,
                static_cast<const std::uint8_t*>(mapped.pData) + std::size_t{y} * mapped.RowPitch,
                std::size_t{width} * 4);
  }
  objects_->context->Unmap(staging.get(), 0);
  return Outcome::read;
}

TextRecogniser::TextRecogniser(std::unique_ptr<Objects> objects) : objects_(std::move(objects)) {}
TextRecogniser::~TextRecogniser() = default;

std::unique_ptr<TextRecogniser> TextRecogniser::create() {
  auto o = std::make_unique<Objects>();
  o->statics = activation_factory<IOcrEngineStatics>(L"Windows.Media.Ocr.OcrEngine", kIidOcrEngineStatics);
  if (!o->statics) return nullptr;
  const auto languages =
      activation_factory<ILanguageFactory>(L"Windows.Globalization.Language", kIidLanguageFactory);
  Com<ILanguage> english;
  const HString tag(L"en-US");
  if (languages && SUCCEEDED(languages->CreateLanguage(tag.get(), english.put())) && english) {
    boolean supported = false;
    if (SUCCEEDED(o->statics->IsLanguageSupported(english.get(), &supported)) && supported)
      o->statics->TryCreateFromLanguage(english.get(), o->engine.put());
  }
  if (!o->engine) o->statics->TryCreateFromUserProfileLanguages(o->engine.put());
  if (!o->engine) return nullptr;
  o->bitmaps = activation_factory<ISoftwareBitmapFactory>(L"Windows.Graphics.Imaging.SoftwareBitmap",
                                                          kIidSoftwareBitmapFactory);
  o->buffers = activation_factory<ICryptographicBufferStatics>(
      L"Windows.Security.Cryptography.CryptographicBuffer", kIidCryptographicBufferStatics);
  if (!o->bitmaps || !o->buffers) return nullptr;
  return std::unique_ptr<TextRecogniser>(new TextRecogniser(std::move(o)));
}

std::optional<std::uint32_t> TextRecogniser::max_image_dimension() const {
  UINT32 dimension = 0;
  if (FAILED(objects_->statics->get_MaxImageDimension(&dimension))) return std::nullopt;
  return dimension;
}

std::optional<std::vector<std::string>> TextRecogniser::read_lines(const std::vector<std::uint8_t>& pixels,
                                                                   std::uint32_t width,
                                                                   std::uint32_t height) {
  Com<ISoftwareBitmap> bitmap;
  if (FAILED(objects_->bitmaps->CreateWithAlpha(kPixelFormatBgra8, static_cast<std::int32_t>(width),
                                                static_cast<std::int32_t>(height), kAlphaPremultiplied,
                                                bitmap.put())) ||
      !bitmap)
    return std::nullopt;
  Com<IBuffer> buffer;
  std::vector<std::uint8_t> bytes = pixels;
  if (FAILED(objects_->buffers->CreateFromByteArray(static_cast<UINT32>(bytes.size()), bytes.data(),
                                                    buffer.put())) ||
      FAILED(bitmap->CopyFromBuffer(buffer.get()))) {
    close_object(bitmap);
    return std::nullopt;
  }
  Com<IOcrResultOperation> operation;
  const HRESULT started = objects_->engine->RecognizeAsync(bitmap.get(), operation.put());
  const auto state = operation.query<IAsyncState>(kIidAsyncInfo);
  std::int32_t status = kAsyncStarted;
  while (SUCCEEDED(started) && state && SUCCEEDED(state->get_Status(&status)) && status == kAsyncStarted)
    std::this_thread::sleep_for(kRecognitionPoll);
  close_object(bitmap);
  Com<IOcrResult> result;
  Com<IOcrLineList> lines;
  if (FAILED(started) || !state || status != kAsyncCompleted || FAILED(operation->GetResults(result.put())) ||
      !result || FAILED(result->get_Lines(lines.put())) || !lines)
    return std::nullopt;
  UINT32 count = 0;
  if (FAILED(lines->get_Size(&count))) return std::nullopt;
  std::vector<std::string> texts;
  for (UINT32 i = 0; i < count; ++i) {
    Com<IOcrLine> line;
    HString text;
    if (SUCCEEDED(lines->GetAt(i, line.put())) && line && SUCCEEDED(line->get_Text(text.put())))
      texts.push_back(text.utf8());
  }
  return texts;
}

}  // namespace vq::sys
