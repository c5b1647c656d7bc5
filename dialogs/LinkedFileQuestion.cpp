/*
 * Lets the user lift the hard-link refusal beforehand: the file layer supplies the refusal, its
 * details fill the question, and a yes hands that same refusal back as the agreement.
 */
#include "LinkedFileQuestion.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "FileIO.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace platform {

void askAboutLinkedFile(const QString& fileName)
{
    const std::optional<ELinkedFileRefused> refusal = linkedFileRefusal(fileName);
    if (!refusal)
        return;
    // The last arg() takes both names together: every %3 becomes the file's owner, every %4 the
    // folder's.
    const QString question =
        QCoreApplication::translate(
            "platform", "Die Datei %1 hat %2 harte Links und gehört %3, ihr Ordner aber %4. Unter "
                        "diesem Namen kann %4 jede Datei von %3 abgelegt haben, auch eine, die "
                        "nur %3 lesen darf.\nMöchten Sie diese Datei trotzdem lesen und schreiben?")
            .arg(refusal->fileName())
            .arg(refusal->links())
            .arg(refusal->owner(), refusal->folderOwner());
    if (askConfirmation(question, ModalResult::No) == ModalResult::Yes)
        agreeToLinkedFile(*refusal);
}

} // namespace platform
