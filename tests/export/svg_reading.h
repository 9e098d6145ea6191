// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An SVG file read back element by element, with the layer group each one sits in.
#include <QFile>
#include <QXmlStreamReader>
#include <vector>

struct SvgElement {
    QString group; // id of the enclosing <g>, empty at the root
    QString name;
    QXmlStreamAttributes attributes;
    QString text; // the characters of a <text>

    float Number(const char* attribute) const { return attributes.value(QLatin1String(attribute)).toFloat(); }
    QString Value(const char* attribute) const
    {
        return attributes.value(QLatin1String(attribute)).toString();
    }
};

struct SvgDocument {
    QXmlStreamAttributes root;
    QStringList groups; // in document order
    std::vector<SvgElement> elements;
    QString error; // empty when the file is well formed

    std::vector<SvgElement> In(const QString& group) const
    {
        std::vector<SvgElement> found;
        for (const SvgElement& e : elements)
            if (e.group == group)
                found.push_back(e);
        return found;
    }
};

inline SvgDocument ReadSvg(const QString& path)
{
    SvgDocument doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        doc.error = file.errorString();
        return doc;
    }
    QXmlStreamReader xml(&file);
    QString group;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("svg")) {
                doc.root = xml.attributes();
            } else if (name == QLatin1String("g")) {
                group = xml.attributes().value(QLatin1String("id")).toString();
                doc.groups << group;
            } else {
                SvgElement e{group, name, xml.attributes(), {}};
                if (name == QLatin1String("text"))
                    e.text = xml.readElementText();
                doc.elements.push_back(e);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            group.clear();
        }
    }
    if (xml.hasError())
        doc.error = xml.errorString();
    return doc;
}
