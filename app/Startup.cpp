#include "Startup.h"

#include "main.h"
#include "new_project.h"

std::unique_ptr<Tmain_form> createWindows()
{
    auto window = std::make_unique<Tmain_form>();
    main_form = window.get();
    // Owned by the main window, so it goes with it.
    new_project_form = new Tnew_project_form(*window, window.get());
    QObject::connect(window.get(), &QObject::destroyed, [] {
        main_form = nullptr;
        new_project_form = nullptr;
    });
    return window;
}
