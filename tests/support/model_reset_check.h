#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QStringList>
#include <memory>

namespace velmora::test {

// Watches a grid model through its resets: Qt's model tester checks the model
// after each change (a failure stops the program), and a reset must be
// announced before the model shows anything new, so at modelAboutToBeReset it
// still shows what it showed after the previous reset.
class ResetCheck {
public:
    explicit ResetCheck(QAbstractItemModel* model)
        : model_(model), tester_(std::make_unique<QAbstractItemModelTester>(
                             model, QAbstractItemModelTester::FailureReportingMode::Fatal)),
          shown_(cells()) {
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, tester_.get(), [this] {
            if (cells() != shown_) {
                ++changedEarly_;
            }
        });
        QObject::connect(model, &QAbstractItemModel::modelReset, tester_.get(), [this] {
            ++resets_;
            QStringList now = cells();
            if (now != shown_) {
                ++changedResets_;
            }
            shown_ = std::move(now);
        });
    }

    // Resets seen, and how many of them showed other cells afterwards.
    int resets() const { return resets_; }
    int changedResets() const { return changedResets_; }
    // Resets announced after the model already showed the new cells.
    int changedEarly() const { return changedEarly_; }

private:
    // The row and column counts, then every cell as shown.
    QStringList cells() const {
        const int rows = model_->rowCount();
        const int columns = model_->columnCount();
        QStringList all{QString::number(rows), QString::number(columns)};
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                all << model_->index(r, c).data().toString();
            }
        }
        return all;
    }

    QAbstractItemModel* model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    QStringList shown_;
    int resets_ = 0;
    int changedResets_ = 0;
    int changedEarly_ = 0;
};

} // namespace velmora::test
