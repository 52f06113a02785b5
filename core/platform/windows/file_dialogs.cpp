// The file dialogs on Windows: the shell's common item dialogs (IFileOpenDialog with
// FOS_PICKFOLDERS for folders, IFileSaveDialog), shown modally to their owner on the calling
// thread.
#include <objbase.h>
#include <shobjidl.h>

#include "core/platform/file_dialogs.hpp"
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {
namespace {

// COM for the calling thread while the object lives (a thread that has COM already keeps it).
class ComScope {
public:
    ComScope()
        : initialised_(SUCCEEDED(
              ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComScope() {
        if (initialised_) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

// A COM interface pointer released when dropped.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (pointer_) pointer_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return pointer_; }
    T& operator*() const { return *pointer_; }
    T** out() { return &pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    T* pointer_ = nullptr;
};

// A failed COM call as the system's text (FormatMessage knows HRESULTs too).
std::unexpected<OsError> com_failure(HRESULT result) {
    return std::unexpected(os_error(static_cast<std::uint32_t>(result)));
}

// Shows the dialog (set up by `prepare`) modal to `owner` and gives the file-system path of its
// result; none when the user cancels. A dialog that cannot be made or set up fails with
// dialog_start_failure under `interface_name`, the dialog's interface ("IFileOpenDialog").
template <class Dialog, class Prepare>
[[nodiscard]] DialogResult show_dialog(DialogOwner owner, REFCLSID kind,
                                       std::string_view interface_name, Prepare&& prepare) {
    const auto not_started = [interface_name](HRESULT result) {
        return std::unexpected(
            dialog_start_failure(interface_name, os_error(static_cast<std::uint32_t>(result))));
    };
    const ComScope com;
    ComPtr<Dialog> dialog;
    if (HRESULT made = ::CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Dialog),
                                          reinterpret_cast<void**>(dialog.out()));
        FAILED(made)) {
        return not_started(made);
    }
    FILEOPENDIALOGOPTIONS options = 0;
    if (HRESULT got = dialog->GetOptions(&options); FAILED(got)) return not_started(got);
    if (HRESULT set = dialog->SetOptions(options | FOS_FORCEFILESYSTEM); FAILED(set)) {
        return not_started(set);
    }
    if (HRESULT prepared = prepare(*dialog); FAILED(prepared)) return not_started(prepared);
    const HRESULT shown = dialog->Show(reinterpret_cast<HWND>(owner));
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::optional<std::string>();
    if (FAILED(shown)) return com_failure(shown);
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.out()))) return std::optional<std::string>();
    PWSTR name = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) return std::optional<std::string>();
    std::string path = windows::narrow(name);
    ::CoTaskMemFree(name);
    if (path.empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::move(path));
}

}  // namespace

// Sets the dialog's title when there is one.
HRESULT set_title(IFileDialog& dialog, std::string_view title) {
    if (title.empty()) return S_OK;
    return dialog.SetTitle(windows::wide(title).c_str());
}

DialogResult open_file_dialog(DialogOwner owner, const std::optional<DialogFilter>& filter,
                              std::string_view title) {
    return show_dialog<IFileOpenDialog>(
        owner, CLSID_FileOpenDialog, "IFileOpenDialog", [&](IFileOpenDialog& dialog) {
            if (HRESULT titled = set_title(dialog, title); FAILED(titled)) return titled;
            if (!filter) return S_OK;
            std::wstring patterns;
            for (const std::string& extension : filter->extensions) {
                if (!patterns.empty()) patterns += L';';
                patterns += L"*." + windows::wide(extension);
            }
            const std::wstring name = windows::wide(filter->name);
            const COMDLG_FILTERSPEC spec{name.c_str(), patterns.c_str()};
            return dialog.SetFileTypes(1, &spec);
        });
}

DialogResult save_file_dialog(DialogOwner owner, std::string_view default_name,
                              std::string_view title) {
    return show_dialog<IFileSaveDialog>(
        owner, CLSID_FileSaveDialog, "IFileSaveDialog", [&](IFileSaveDialog& dialog) {
            if (HRESULT titled = set_title(dialog, title); FAILED(titled)) return titled;
            return dialog.SetFileName(windows::wide(default_name).c_str());
        });
}

DialogResult pick_folder_dialog(DialogOwner owner, std::string_view title) {
    return show_dialog<IFileOpenDialog>(
        owner, CLSID_FileOpenDialog, "IFileOpenDialog", [&](IFileOpenDialog& dialog) {
            if (HRESULT titled = set_title(dialog, title); FAILED(titled)) return titled;
            FILEOPENDIALOGOPTIONS options = 0;
            if (HRESULT got = dialog.GetOptions(&options); FAILED(got)) return got;
            return dialog.SetOptions(options | FOS_PICKFOLDERS);
        });
}

}  // namespace sorvel::platform
