// A variables text read with a visit: each variable told once, in order, after
// the header; what a visit throws passes out as it was thrown, whichever way
// the file is laid out.
#include <gtest/gtest.h>

#include <QStringList>
#include <new>
#include <ostream>

#include "preview/disk/PreviewError.h"
#include "preview/text/VariablesText.h"

namespace {

using zu::preview::PreviewError;
using zu::preview::VariableRecord;
using zu::preview::VariablesReader;
using zu::preview::VariablesText;

const QByteArray kHeader = R"("dataTypes": [{"name": "Float64", "kind": 1}],
  "enumerations": {"Logging:LogFormat": ["Text"]})";
const QByteArray kVariables = R"("variables": [
    {"name": "A", "dataType": "Float64"},
    {"name": "B", "dataType": "Float64", "groups": ["Logging"]},
    {"name": "C", "dataType": "Float64"}])";

struct Layout {
  const char* label;
  QByteArray text;
  // Of a file whose last variable is wrong: those visited as they were read.
  int visitsBeforeTheFault;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.label; }

class VisitTest : public ::testing::TestWithParam<Layout> {};

TEST_P(VisitTest, EachVariableIsToldOnceInOrderAfterTheHeader) {
  QStringList told;
  VariablesText text;
  text.read(GetParam().text, QStringLiteral("v.json"),
            VariablesText::Visit{
                [&told](const VariablesReader::Header& header) {
                  told << QStringLiteral("header of %1 types").arg(header.dataTypes.size());
                },
                [&told, &text](std::size_t index, const VariableRecord& variable) {
                  // In place by then, and read as its visit was told it.
                  told << QStringLiteral("%1 %2 %3")
                              .arg(index)
                              .arg(variable.name)
                              .arg(text.variable(index).sameAs(variable) ? "same" : "other");
                }});
  EXPECT_EQ(told, (QStringList{"header of 1 types", "0 A same", "1 B same", "2 C same"}));
}

// Memory that runs out in a visit is the visit's: the reader would tell its
// own as the file's, at a place of it.
TEST_P(VisitTest, WhatAVisitThrowsPassesOutAsItWasThrown) {
  VariablesText text;
  const VariablesText::Visit visit{[](const VariablesReader::Header&) {},
                                   [](std::size_t index, const VariableRecord&) {
                                     if (index == 1) {
                                       throw std::bad_alloc();
                                     }
                                   }};
  EXPECT_THROW(text.read(GetParam().text, QStringLiteral("v.json"), visit), std::bad_alloc);
}

// Visits come before the read has seen the whole file; a fault further on
// still fails the read, so that nothing the visits made is taken for done.
TEST_P(VisitTest, AFaultAfterTheVisitsStillFailsTheRead) {
  QByteArray spoilt = GetParam().text;
  spoilt.replace(R"({"name": "C", "dataType": "Float64"})",
                 R"({"name": "C", "dataType": "Float64", "colour": 1})");
  int visits = 0;
  VariablesText text;
  EXPECT_THROW(
      text.read(spoilt, QStringLiteral("v.json"),
                VariablesText::Visit{[](const VariablesReader::Header&) {},
                                     [&visits](std::size_t, const VariableRecord&) { ++visits; }}),
      PreviewError);
  EXPECT_EQ(visits, GetParam().visitsBeforeTheFault);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, VisitTest,
    ::testing::Values(Layout{"HeaderFirst", "{" + kHeader + ",\n  " + kVariables + "}", 2},
                      Layout{"VariablesFirst", "{" + kVariables + ",\n  " + kHeader + "}", 0}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.label); });

}  // namespace
