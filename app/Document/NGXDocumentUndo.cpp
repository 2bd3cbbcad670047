// Snapshot undo: every edit that changes the label writes the whole label to a
// file of the document's history folder; undo and redo reload one.
#include "Document/NGXDocument.h"
#include "Document/SnapshotHistory.h"

#include "Object/NCWGroup.h"
#include "Object/NCWTable.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoCommand>

#include <algorithm>

// One transition between two snapshots. Pushing it loads nothing: the engine
// document already holds the later state.
class NGXDocument::SnapshotCommand : public QUndoCommand {
public:
    SnapshotCommand(NGXDocument& document, QString before, QString after)
        : document_(document), before_(std::move(before)), after_(std::move(after)) {}

    void undo() override {
        document_.loadUndoFile(before_, after_, false);
        document_.currentStateNgxFile_ = before_;
    }
    void redo() override {
        if (first_) {
            first_ = false;
            return;
        }
        document_.loadUndoFile(after_, before_, true);
        document_.currentStateNgxFile_ = after_;
    }

private:
    NGXDocument& document_;
    QString before_, after_;
    bool first_ = true;
};

void NGXDocument::edit(const std::function<bool(NGXDocument&)>& process) {
    if (process(*this)) {
        updateTableCellSizeIfNeeded();
        registerUndoPoint();
    }
    notifyObjectsParameterModification();
    markNeedsDisplay();
}

void NGXDocument::editWithinTextEditing(const std::function<bool(NGXDocument&)>& process) {
    forEachDelegate([this](NGXDocumentDelegate& d) { d.ngxDocumentWillEditWithinTextEditing(*this); });
    edit(process);
    forEachDelegate([this](NGXDocumentDelegate& d) { d.ngxDocumentDidEditWithinTextEditing(*this); });
}

void NGXDocument::updateTableCellSizeIfNeeded() {
    for (const auto& o : allObjects(false))
        if (auto table = std::dynamic_pointer_cast<NCWTable>(o)) {
            table->updateSize();
            table->updateCellObjectSize(NCWUcpMode::Normal);
        }
}

void NGXDocument::registerUndoPoint() {
    // The snapshots live in the temporary folder, where a cleaner may take
    // them while the label is open. Without the state before it (its file
    // gone and no longer held), this change can have no undo step, nor can
    // the steps whose files went with it: the history starts again here.
    // Nor is there a step where there is no snapshot of the state before
    // (the label's first, or the one of a clear point, could not be
    // written): the history starts at the first snapshot written from here.
    // In every case the label stays changed, so that closing it still asks,
    // and a label with a file is saved as after any change.
    const bool lost = currentStateNgxFile_ && !QFileInfo::exists(*currentStateNgxFile_) &&
                      std::none_of(heldSnapshots_.begin(), heldSnapshots_.end(),
                                   [&](const auto& held) { return held.first == *currentStateNgxFile_; });
    const bool before = currentStateNgxFile_.has_value();
    const std::optional<QString> path = saveTemp();
    if (path && before && !lost) {
        setCurrentState(*path, false);
    } else {
        if (lost) undoManager_.removeAllActions();
        if (lost || !before) currentStateNgxFile_ = path;
        changedPastHistory_ = true;
        noteEdited();
        if (!fileURL_.isEmpty()) autosaveTimer_.start();
    }
    forEachDelegate([this](NGXDocumentDelegate& d) { d.ngxDocumentDidRegisterUndoPoint(*this); });
}

void NGXDocument::clearUndoPoint() {
    // Without a snapshot of the state now, none of the state before may stay
    // current: the next change would make a step back past this point.
    currentStateNgxFile_ = saveTemp();
    // Before its window shows, a restart is the label's set-up (made, opened
    // or chosen in the layout chooser): the label as it is now is the one its
    // file holds. Afterwards it follows a change of the user's (printer,
    // database or address-book link) that is in no undo step now but not in
    // the file either, unless it brought the label back to the file's.
    const QByteArray content =
        currentStateNgxFile_ ? LabelVersions::contentHash(*currentStateNgxFile_) : contentHash();
    if (!window_) cleanContent_ = content;
    else changedPastHistory_ = content.isEmpty() || content != cleanContent_;
    undoManager_.removeAllActions();
    noteEdited();
}

void NGXDocument::noteEdited() {
    const bool edited = isDocumentEdited();
    if (edited == editedShown_) return;
    editedShown_ = edited;
    emit editedChanged(edited);
}

std::optional<QString> NGXDocument::saveTemp() {
    if (!historyFolder_.isEmpty() && !QFileInfo(historyFolder_).isDir()) {
        // Taken from the temporary folder with the files in it (see
        // registerUndoPoint): the snapshots from here on go to a new one.
        historyFolder_ = SnapshotHistory::makeFolder();
    }
    if (historyFolder_.isEmpty()) return std::nullopt;
    const QString path = historyNgxSavePath();
    if (path.isEmpty()) return std::nullopt;
    if (!saveNGX(path)) {
        QFile::remove(path);  // the empty reservation, not a snapshot
        return std::nullopt;
    }
    snapshotContacts_[path] = sharedContact_;
    auto held = std::make_unique<QFile>(path);
    if (held->open(QIODevice::ReadOnly)) {
        heldSnapshots_.emplace_back(path, std::move(held));
        // Enough for the steps a user undoes and redoes in a row, and few
        // enough descriptors for many open labels; older ones are read from
        // their files alone.
        constexpr size_t kHeld = 8;
        if (heldSnapshots_.size() > kHeld) heldSnapshots_.pop_front();
    }
    return path;
}

std::optional<QString> NGXDocument::reachableSnapshot(const QString& path) {
    if (QFileInfo::exists(path)) return path;
    for (auto& [name, file] : heldSnapshots_) {
        if (name != path) continue;
        // Its file is gone but still open here: a copy in the history
        // folder (made again) is what the engine opens.
        if (!file->seek(0)) return std::nullopt;
        const QByteArray bytes = file->readAll();
        if (!historyFolder_.isEmpty() && !QFileInfo(historyFolder_).isDir())
            historyFolder_ = SnapshotHistory::makeFolder();
        if (historyFolder_.isEmpty()) return std::nullopt;
        const QString copy = SnapshotHistory::reservePath(historyFolder_, QString());
        QFile out(copy);
        if (copy.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
            QFile::remove(copy);
            return std::nullopt;
        }
        return copy;
    }
    return std::nullopt;
}

QString NGXDocument::historyNgxSavePath() {
    const ObjectList top = allObjects(false);
    QStringList indexes;
    for (const auto& s : selectedObjects_)
        for (size_t i = 0; i < top.size(); ++i)
            if (s && top[i] && *s == *top[i]) {
                indexes << QString::number(i);
                break;
            }
    const QString wrapped = QLatin1String(SelectedObjectIndexFilePrefix) + indexes.join(QLatin1Char(',')) +
                            QLatin1String(SelectedObjectIndexFileSuffix);
    return SnapshotHistory::reservePath(historyFolder_, wrapped);
}

void NGXDocument::setCurrentState(const QString& path, bool isRedo) {
    // Called only outside undo and redo: those set the state themselves.
    (void)isRedo;
    if (currentStateNgxFile_ && *currentStateNgxFile_ != path)
        undoManager_.stack.push(new SnapshotCommand(*this, *currentStateNgxFile_, path));
    currentStateNgxFile_ = path;
}

std::vector<int> NGXDocument::selectedObjectIndexes(const QString& path) {
    // The markers are looked for in the file's name alone: the folders above
    // it (the temporary folder the user's environment names) may hold them too.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype open = name.indexOf(QLatin1String(SelectedObjectIndexFilePrefix));
    if (open < 0) return {};
    const qsizetype from = open + 2;
    const qsizetype close = name.indexOf(QLatin1String(SelectedObjectIndexFileSuffix), from);
    if (close < 0) return {};
    std::vector<int> out;
    for (const QString& piece : name.mid(from, close - from).split(QLatin1Char(','))) {
        bool ok = false;
        const int v = piece.toInt(&ok, 10);
        if (ok) out.push_back(v);
    }
    return out;
}

void NGXDocument::loadUndoFile(const QString& undoFilePath, const QString& currentStateFilePath, bool isRedo) {
    // A snapshot taken from the temporary folder (see registerUndoPoint) and
    // no longer held cannot bring its state back: the label stays as it is,
    // and changed.
    const std::optional<QString> reachable = reachableSnapshot(undoFilePath);
    if (!reachable) {
        changedPastHistory_ = true;
        noteEdited();
        return;
    }
    auto rects = [this](int& groups) {
        std::vector<DRect> r;
        groups = 0;
        for (const auto& o : allObjects(false)) {
            r.push_back(o->objRect());
            if (std::dynamic_pointer_cast<NCWGroup>(o)) ++groups;
        }
        return r;
    };
    int gB = 0, gA = 0;
    const std::vector<DRect> B = rects(gB);
    setSelectedObjects({});
    (void)ngx_->open(reachable->toStdString());
    if (const auto it = snapshotContacts_.find(undoFilePath); it != snapshotContacts_.end()) {
        sharedContact_ = it->second;
        currentContact_ = it->second ? std::optional<VCardContact>(*it->second) : std::nullopt;
    }
    const std::vector<DRect> A = rects(gA);

    auto firstIn = [](const std::vector<DRect>& list, const DRect& r) -> int {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == r) return static_cast<int>(i);
        return -1;
    };
    std::vector<int> chosen;
    if (isRedo) {
        chosen = selectedObjectIndexes(undoFilePath);
    } else {
        const std::vector<int> C = selectedObjectIndexes(currentStateFilePath);
        bool allOfBInA = true;
        for (const DRect& r : B)
            if (firstIn(A, r) < 0) allOfBInA = false;
        if (gB == gA && A.size() < B.size()) {
            // the undone edit had added objects
        } else if (B != A && A.size() == B.size() && allOfBInA) {
            // Objects of one size and place are told apart by taking each
            // position of A once: the first equal one not yet taken, so that
            // two such objects stay two selected objects.
            std::vector<bool> taken(A.size(), false);
            for (int i : C) {
                if (i < 0 || static_cast<size_t>(i) >= B.size()) continue;
                for (size_t at = 0; at < A.size(); ++at)
                    if (!taken[at] && A[at] == B[static_cast<size_t>(i)]) {
                        taken[at] = true;
                        chosen.push_back(static_cast<int>(at));
                        break;
                    }
            }
        } else if ((C.empty() && A.size() > B.size()) || gB != gA) {
            // The objects that came back: A's rectangles beyond those B still
            // has, counted copy by copy, so that two restored objects of one
            // size and place are both selected.
            std::vector<bool> kept(B.size(), false);
            for (size_t i = 0; i < A.size(); ++i) {
                bool survived = false;
                for (size_t b = 0; b < B.size() && !survived; ++b)
                    if (!kept[b] && B[b] == A[i]) kept[b] = survived = true;
                if (!survived) chosen.push_back(static_cast<int>(i));
            }
        } else {
            chosen = C;
        }
    }
    const ObjectList top = allObjects(false);
    ObjectList selection;
    for (int i : chosen)
        if (i >= 0 && static_cast<size_t>(i) < top.size()) selection.push_back(top[static_cast<size_t>(i)]);
    setSelectedObjects(selection);
    notifyObjectsParameterModification();
    markNeedsDisplay();
    emit snapshotLoaded();
}

void NGXDocument::notifyObjectsParameterModification() {
    forEachDelegate([&](NGXDocumentDelegate& d) { d.ngxDocumentDidChangeSelectedObjectsParameter(*this, selectedObjects_); });
}

void NGXDocument::notifyTableCellSelectionModification() {
    if (selectedObjects_.empty()) return;
    auto table = std::dynamic_pointer_cast<NCWTable>(selectedObjects_.front());
    if (!table) return;
    forEachDelegate([&](NGXDocumentDelegate& d) { d.ngxDocumentDidChangeSelectedTableCell(*this, *table); });
}
