// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <stdexcept>

// Ends a load. The text is the sentence the user reads: what is wrong and where.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Ends a load the user called off: there is nothing to tell, and the board shown before
// stays.
class LoadCancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "the load was called off"; }
};
