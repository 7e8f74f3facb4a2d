#include "app/windows_save_dialog.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <filesystem>
#include <shobjidl.h>
#include <windows.h>

#include "app/commands/save_name.h"

namespace {

const COMDLG_FILTERSPEC Types[] = {{L"*.bmp", L"*.bmp"}, {L"*.png", L"*.png"}};

// One COM object held, released when it goes.
template<class Interface> struct Held
{
    Interface* Object = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (Object)
            Object->Release();
    }
    Interface* operator->() const { return Object; }
};

// A text the shell allocated, freed when it goes.
struct ShellText
{
    PWSTR Text = nullptr;
    ShellText() = default;
    ShellText(const ShellText&) = delete;
    ShellText& operator=(const ShellText&) = delete;
    ~ShellText() { CoTaskMemFree(Text); }
};

// What happens when Save is pressed: the typed name completed, and asked about before it
// replaces a file. It lives on the stack for the one dialog it is given to.
class SaveChecks : public IFileDialogEvents
{
public:
    explicit SaveChecks(QString title) : title_(std::move(title)) {}
    QString Chosen;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_IFileDialogEvents) {
            *object = static_cast<IFileDialogEvents*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog* dialog) override;
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*,
                                               FDE_SHAREVIOLATION_RESPONSE*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*,
                                          FDE_OVERWRITE_RESPONSE*) override
    {
        return E_NOTIMPL;
    }

private:
    QString title_;
};

HRESULT SaveChecks::OnFileOk(IFileDialog* dialog)
{
    ShellText typed;
    if (FAILED(dialog->GetFileName(&typed.Text)) || !typed.Text)
        return S_FALSE;
    std::wstring name = typed.Text;
    // The dialog takes a name in quotes as the name itself.
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
        name = name.substr(1, name.size() - 2);
    // A name typed with its folder, or with none: in the folder the dialog shows.
    std::filesystem::path path(name);
    Held<IShellItem> folder;
    ShellText folderPath;
    if (SUCCEEDED(dialog->GetFolder(&folder.Object)) && folder.Object &&
        SUCCEEDED(folder->GetDisplayName(SIGDN_FILESYSPATH, &folderPath.Text)))
        path = std::filesystem::path(folderPath.Text) / path;
    UINT type = 1;
    (void)dialog->GetFileTypeIndex(&type);
    const std::string completed = Commands::CompletedSaveName(
        QString::fromStdWString(path.lexically_normal().wstring()).toStdString(),
        type == 2 ? "png" : "bmp");
    const QString chosen = QString::fromStdString(completed);
    if (QFileInfo::exists(chosen)) {
        HWND window = nullptr;
        Held<IOleWindow> shown;
        if (SUCCEEDED(
                dialog->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&shown.Object))))
            (void)shown->GetWindow(&window);
        // Enter answers No: replacing a file is never the default.
        const std::wstring question =
            QString::fromStdString(Commands::ReplaceQuestion(completed)).toStdWString();
        if (MessageBoxW(window, question.c_str(), title_.toStdWString().c_str(),
                        MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return S_FALSE;
    }
    Chosen = chosen;
    return S_OK;
}

} // namespace

std::optional<QString> AskWindowsSaveName(QWidget* owner, const QString& title,
                                          const QString& folder, const QString& name, int& type)
{
    Held<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileSaveDialog, reinterpret_cast<void**>(&dialog.Object))))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    (void)dialog->GetOptions(&options);
    // The dialog's own question would be about the name before the program completes it.
    (void)dialog->SetOptions((options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR) &
                             ~FOS_OVERWRITEPROMPT);
    (void)dialog->SetTitle(title.toStdWString().c_str());
    (void)dialog->SetFileTypes(2, Types);
    (void)dialog->SetFileTypeIndex(type == 1 ? 2 : 1);
    Held<IShellItem> start;
    if (SUCCEEDED(SHCreateItemFromParsingName(
            QDir::toNativeSeparators(folder).toStdWString().c_str(), nullptr, IID_IShellItem,
            reinterpret_cast<void**>(&start.Object))))
        (void)dialog->SetFolder(start.Object);
    (void)dialog->SetFileName(name.toStdWString().c_str());
    SaveChecks checks(title);
    DWORD cookie = 0;
    if (FAILED(dialog->Advise(&checks, &cookie)))
        return std::nullopt;
    // The program's other windows wait as for any modal dialog; Windows holds the owner.
    QDialog waiting(owner);
    waiting.setAttribute(Qt::WA_DontShowOnScreen);
    waiting.setWindowModality(Qt::ApplicationModal);
    waiting.show();
    const HRESULT shown = dialog->Show(owner ? HWND(owner->window()->winId()) : nullptr);
    waiting.hide();
    (void)dialog->Unadvise(cookie);
    if (UINT index = 1; SUCCEEDED(dialog->GetFileTypeIndex(&index)))
        type = index == 2 ? 1 : 0;
    return SUCCEEDED(shown) ? checks.Chosen : QString();
}
