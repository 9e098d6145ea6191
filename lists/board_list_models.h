// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three tables of the Lists window, each over the board model's arrays and the
// lists computed from them. They hold pointers only: whoever replaces the board shows
// the new one at once, or nothing until it can (Show), as the window does after a load.
#include "board/board_model.h"
#include "lists/board_lists.h"
#include "lists/list_table_model.h"

class BoardListModel : public ListTableModel
{
    Q_OBJECT
public:
    // The rows of `lists` over `board`; no rows while either is null.
    void Show(const BoardModel* board, const BoardLists* lists);

protected:
    using ListTableModel::ListTableModel;
    const BoardModel* board_ = nullptr;
    const BoardLists* lists_ = nullptr;
};

// Part, side, number of pins.
class PartsTableModel : public BoardListModel
{
    Q_OBJECT
public:
    enum Column { PartName, Side, Pins };
    explicit PartsTableModel(QObject* parent = nullptr);

protected:
    size_t RowTotal() const override;
    bool IsNumber(int column) const override;
    QString TextAt(size_t id, int column) const override;
    double NumberAt(size_t id, int column) const override;
    const QString& KeyAt(size_t id) const override;
};

// Net, pins, top nails, bottom nails, covered; optionally only the nets no nail reaches.
class NetsTableModel : public BoardListModel
{
    Q_OBJECT
public:
    enum Column { Net, Pins, TopNails, BottomNails, Covered };
    explicit NetsTableModel(QObject* parent = nullptr);
    void SetOnlyUncovered(bool only);

protected:
    size_t RowTotal() const override;
    bool IsNumber(int column) const override;
    QString TextAt(size_t id, int column) const override;
    double NumberAt(size_t id, int column) const override;
    const QString& KeyAt(size_t id) const override;
    bool Keeps(size_t id) const override;

private:
    bool onlyUncovered_ = false;
};

// Nail, type, grid, net, side, and what makes a nail an orphan.
class NailsTableModel : public BoardListModel
{
    Q_OBJECT
public:
    enum Column { NailName, Type, Grid, Net, Side, Orphan };
    explicit NailsTableModel(QObject* parent = nullptr);

protected:
    size_t RowTotal() const override;
    bool IsNumber(int column) const override;
    QString TextAt(size_t id, int column) const override;
    const QString& KeyAt(size_t id) const override;

private:
    const NailRecord* Nail(size_t id) const;
};
