// SPDX-License-Identifier: GPL-3.0-or-later
// The completion list as the user meets it in the middle of the coloured 10 MB page: from the
// keystroke that asks for it to the list shown and painted, for element names, the
// attributes of an element, an attribute's values and the named character references; and
// a ">" typed after a start tag, with the end tag the editor puts after it.
#include "colouring/RtfConversions.h"
#include "editor/DocumentWindow.h"
#include "editor/TypingAids.h"
#include "platform/RichEdit.h"

#include "BenchCorpus.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using brindle::bench::Median;

std::unique_ptr<brindle::TEditForm> OpenPage(benchmark::State& state) {
    auto form = std::make_unique<brindle::TEditForm>();
    form->resize(900, 700);
    form->show();
    form->OpenFile(QString::fromStdString((brindle::bench::CorpusDir() / "py10m.html").string()));
    if (!form->Editor->LastLoadColoured()) {
        state.SkipWithError("the page did not load coloured");
        return nullptr;
    }
    return form;
}

// Types what at a place in the middle of the page just after a line break, leaving the caret
// after it; the position.
int TypeInTheMiddle(brindle::TEditForm& form, const QString& what) {
    brindle::ui::TRichEdit& e = *form.Editor;
    const int pos =
        static_cast<int>(e.Text().indexOf(QStringLiteral("\r\n"), e.TextLength() / 2)) + 2;
    e.SetSelStart(pos);
    e.SetSelText(what);
    return pos + static_cast<int>(what.size());
}

void Popup(benchmark::State& state, const QString& typed, int expectedAtLeast) {
    auto form = OpenPage(state);
    if (!form)
        return;
    brindle::TTypingAids& aids = *form->TypingAids;
    // A second context, shown between two measures, so that every list is made anew.
    const int other = TypeInTheMiddle(*form, QStringLiteral("<b "));
    const int caret = TypeInTheMiddle(*form, typed);
    QAbstractItemView* popup = aids.Completer->popup();
    std::vector<double> times;
    for (auto _ : state) {
        form->Editor->SetSelStart(other < caret ? other : other + static_cast<int>(typed.size()));
        aids.ShowCompletion();
        popup->hide();
        form->Editor->SetSelStart(caret);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
        QApplication::sendEvent(form->Editor, &press);
        popup->repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(times.back() / 1000.0);
        if (!popup->isVisible() || aids.Completer->completionCount() < expectedAtLeast) {
            state.SkipWithError("the list did not open");
            return;
        }
        popup->hide();
    }
    state.counters["median_ms"] = Median(times);
    state.counters["items"] = aids.Completer->completionCount();
    form->Editor->SetModified(false);
}

void BM_PopupElements(benchmark::State& state) {
    Popup(state, QStringLiteral("<"), 100);
}
BENCHMARK(BM_PopupElements)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PopupAttributes(benchmark::State& state) {
    Popup(state, QStringLiteral("<input type=\"text\" "), 20);
}
BENCHMARK(BM_PopupAttributes)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PopupValues(benchmark::State& state) {
    Popup(state, QStringLiteral("<input type=\""), 20);
}
BENCHMARK(BM_PopupValues)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PopupReferences(benchmark::State& state) {
    Popup(state, QStringLiteral("&"), 2000);
}
BENCHMARK(BM_PopupReferences)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// A key typed after "<div" in the middle of the page: the key, for ">" the end tag put after
// it, and the live highlighting of each change. The plain key beside it is the measure of the
// end tag's cost; first_ms is the first ">", which reads back to the start of the page to know
// it lies in no comment.
void TypeAfterATagName(benchmark::State& state, QChar key, int added) {
    auto form = OpenPage(state);
    if (!form)
        return;
    brindle::ui::TRichEdit& e = *form->Editor;
    const int caret = TypeInTheMiddle(*form, QStringLiteral("<div"));
    const int length = e.TextLength();
    std::vector<double> times;
    for (auto _ : state) {
        e.SetSelStart(caret);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, key == u'>' ? Qt::Key_Greater : Qt::Key_A, Qt::NoModifier,
                        QString(key));
        QApplication::sendEvent(&e, &press);
        e.repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(times.back() / 1000.0);
        if (e.TextLength() != length + added) {
            state.SkipWithError("the key did not add what it should");
            return;
        }
        if (added > 1)
            e.Undo();
        e.SetSelection(caret, 1);
        e.ClearSelection();
    }
    state.counters["first_ms"] = times.empty() ? 0 : times.front();
    state.counters["median_ms"] = Median(times);
    e.SetModified(false);
}

void BM_GreaterClosesTheTag(benchmark::State& state) {
    TypeAfterATagName(state, u'>', 7);
}
BENCHMARK(BM_GreaterClosesTheTag)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainKeyInTheTag(benchmark::State& state) {
    TypeAfterATagName(state, u'a', 1);
}
BENCHMARK(BM_PlainKeyInTheTag)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return brindle::bench::RunWidgetBenchmarks(argc, argv);
}
