// The file dialogs on Windows: the shell's common item dialogs (IFileOpenDialog with
// FOS_PICKFOLDERS for folders, IFileSaveDialog), shown modally on the calling thread.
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

// Shows the dialog (set up by `prepare`) and gives the file-system path of its result.
template <class Dialog, class Prepare>
std::optional<std::string> show_dialog(REFCLSID kind, Prepare&& prepare) {
    const ComScope com;
    ComPtr<Dialog> dialog;
    if (FAILED(::CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Dialog),
                                  reinterpret_cast<void**>(dialog.out())))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options)) ||
        FAILED(dialog->SetOptions(options | FOS_FORCEFILESYSTEM)) || FAILED(prepare(*dialog))) {
        return std::nullopt;
    }
    if (FAILED(dialog->Show(nullptr))) return std::nullopt;  // cancelled, or failed to show
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.out()))) return std::nullopt;
    PWSTR name = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) return std::nullopt;
    std::string path = windows::narrow(name);
    ::CoTaskMemFree(name);
    if (path.empty()) return std::nullopt;
    return path;
}

}  // namespace

// Sets the dialog's title when there is one.
HRESULT set_title(IFileDialog& dialog, std::string_view title) {
    if (title.empty()) return S_OK;
    return dialog.SetTitle(windows::wide(title).c_str());
}

std::optional<std::string> open_file_dialog(const std::optional<DialogFilter>& filter,
                                            std::string_view title) {
    return show_dialog<IFileOpenDialog>(CLSID_FileOpenDialog, [&](IFileOpenDialog& dialog) {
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

std::optional<std::string> save_file_dialog(std::string_view default_name) {
    return show_dialog<IFileSaveDialog>(CLSID_FileSaveDialog, [&](IFileSaveDialog& dialog) {
        return dialog.SetFileName(windows::wide(default_name).c_str());
    });
}

std::optional<std::string> pick_folder_dialog(std::string_view title) {
    return show_dialog<IFileOpenDialog>(CLSID_FileOpenDialog, [&](IFileOpenDialog& dialog) {
        if (HRESULT titled = set_title(dialog, title); FAILED(titled)) return titled;
        FILEOPENDIALOGOPTIONS options = 0;
        if (HRESULT got = dialog.GetOptions(&options); FAILED(got)) return got;
        return dialog.SetOptions(options | FOS_PICKFOLDERS);
    });
}

}  // namespace sorvel::platform
