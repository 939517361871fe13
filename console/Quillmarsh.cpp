/*
 * Holds the shared run flag and client size, makes the one window and runs its load on first show.
 */
#include "console/Quillmarsh.h"

#include "console/DesignScale.h"
#include "console/IconBase64.h"

std::atomic<bool> Quillmarsh::isRunning{false};
std::atomic<std::int32_t> Quillmarsh::clientWidth{-1};
std::atomic<std::int32_t> Quillmarsh::clientHeight{-1};

Quillmarsh::Quillmarsh() {
    InitializeComponent();
    setWindowIcon(IconBase64::getIcon());
}

Quillmarsh::~Quillmarsh() = default;

Quillmarsh& Quillmarsh::gI() {
    // Never destroyed: the process ends inside the closing handler.
    static auto* instance = new Quillmarsh();
    return *instance;
}

void Quillmarsh::setVisible(bool visible) {
    // The flag stops a later show from loading again; the load runs before the window appears.
    if (visible && !loaded) {
        loaded = true;
        Form1_Load();
    }
    QWidget::setVisible(visible);
}

void Quillmarsh::InitializeComponent() {
    // The scale follows the window's font, taken before any control exists.
    const DesignScale scale(font());
    initializeFrameAndDashboard(scale);
    initializeCommandPage(scale);
}
