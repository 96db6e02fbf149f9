// SPDX-License-Identifier: GPL-3.0-or-later
// View > Check Spelling, remembered, and View > Spelling language: the dictionaries
// installed, the one chosen used for pages whose html element names no language that has
// a dictionary.
#include "frame/FrameWindow.h"

#include "editor/DocumentWindow.h"
#include "editor/Spelling.h"
#include "platform/Commands.h"

#include <QActionGroup>
#include <QMenu>

namespace brindle {

void TFrameForm::CreateSpellingMenu() {
    View1->addSeparator();
    CheckSpelling1 = View1->addAction(tr("Check &Spelling"));
    CheckSpelling1->setObjectName(QStringLiteral("CheckSpelling1"));
    CheckSpelling1->setCheckable(true);
    CheckSpelling1->setChecked(FPreferences->CheckSpelling());
    connect(CheckSpelling1, &QAction::triggered, this, [this](bool on) {
        Guarded([&] {
            FPreferences->SetCheckSpelling(on);
            for (TEditForm* form : MDIChildren())
                ApplySpelling(form);
        });
    });
    SpellingLanguage1 = View1->addMenu(tr("Spelling &language"));
    SpellingLanguage1->setObjectName(QStringLiteral("SpellingLanguage1"));
    // The list is read when the menu opens, so that a dictionary installed meanwhile shows.
    connect(SpellingLanguage1, &QMenu::aboutToShow, this, [this] {
        Guarded([&] {
            SpellingLanguage1->clear();
            auto* group = new QActionGroup(SpellingLanguage1);
            const QStringList languages = TSpeller::Instance().Languages();
            if (languages.isEmpty()) {
                QAction* none = SpellingLanguage1->addAction(tr("(no dictionary installed)"));
                none->setEnabled(false);
                return;
            }
            const QString chosen = FPreferences->SpellingLanguage();
            for (const QString& language : languages) {
                QAction* a = SpellingLanguage1->addAction(language);
                a->setCheckable(true);
                a->setChecked(language == chosen);
                group->addAction(a);
                connect(a, &QAction::triggered, this, [this, language] {
                    FPreferences->SetSpellingLanguage(language);
                    for (TEditForm* form : MDIChildren())
                        ApplySpelling(form);
                });
            }
        });
    });
}

void TFrameForm::ApplySpelling(TEditForm* form) {
    form->Spelling->SetFallbackLanguage(FPreferences->SpellingLanguage());
    form->Spelling->SetEnabled(FPreferences->CheckSpelling());
}

} // namespace brindle
