#pragma once
// The frame's page factories: the view of a page, built afresh with the shared
// store and a copy of the report. One row per page of the page table
// (core/pages.h), in the same order.

#include <QWidget>

#include "core/pages.h"
#include "core/records.h"

class Page;
class Store;

Page* buildPage(Store& s, const Report& r, PageId id, QWidget* parent = nullptr);
