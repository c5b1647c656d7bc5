// The access side of the main window: the new-project dialog and the access file editor.

#include "main.h"

#include "new_project.h"

#include <algorithm>

void Tmain_form::SpeedButton1Click()
{
    new_project_form->show();
    if (!m_projectFormPlaced) {
        // Outer sizes are known only once the window is shown with its frame.
        const QRect outer = frameGeometry();
        const QSize dialog = new_project_form->frameGeometry().size();
        new_project_form->move(std::max(0, outer.left() + (outer.width() - dialog.width()) / 2),
                               std::max(0, outer.top() + (outer.height() - dialog.height()) / 2));
        m_projectFormPlaced = true;
    }
    new_project_form->raise();
    new_project_form->activateWindow();
}
