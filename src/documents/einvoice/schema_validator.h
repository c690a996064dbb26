#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace velmora {

// An XML Schema loaded once, offline, that checks documents against it.
class SchemaValidator {
public:
    explicit SchemaValidator(const QString& schemaPath);
    ~SchemaValidator();
    SchemaValidator(const SchemaValidator&) = delete;
    SchemaValidator& operator=(const SchemaValidator&) = delete;

    // Empty when the schema loaded; otherwise why not.
    const QString& loadError() const { return loadError_; }

    struct Error {
        int line = 0;
        QString element; // the element the error is about, when known
        QString message;
    };
    // The first error of `xml`, or nothing when it is valid.
    std::optional<Error> firstError(const QByteArray& xml) const;

private:
    struct Schema;
    std::unique_ptr<Schema> schema_;
    QString loadError_;
};

} // namespace velmora
