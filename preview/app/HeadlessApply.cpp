#include "preview/app/HeadlessApply.h"

#include <optional>
#include <utility>

#include "preview/changes/ChangeReport.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

namespace {

const char* const kFormat = "Logging:LogFormat";
constexpr int kStringKind = 11;

}  // namespace

bool HeadlessApply::showsAnEarlierLoad(const VariableRecord& variable) const {
  const std::optional<variable::TypeHandle> handle = services.types.handleOf(variable.dataType);
  const DataTypeInfo* type = handle ? services.types.find(*handle) : nullptr;
  if (type == nullptr || type->kind != kStringKind || type->customOnly) {
    return false;
  }
  const auto format = variable.properties.find(kFormat);
  const std::string* text =
      format == variable.properties.end() ? nullptr : std::get_if<std::string>(&format->second);
  return text == nullptr ||
         !enumerations.value(QLatin1String(kFormat)).contains(QString::fromStdString(*text));
}

HeadlessApply::KeptPage& HeadlessApply::pageFor(const VariableRecord& variable) {
  std::unique_ptr<PreviewPropertySet> set = VariableRecords::toSet(variable, services.types);
  if (showsAnEarlierLoad(variable)) {
    // The page before goes first: it names its set.
    lone.slot.reset();
    lone.set = std::move(set);
    lone.slot = std::make_unique<PageSlot>(services, *lone.set);
    return lone;
  }
  const auto kept = pages.find(variable.dataType);
  if (kept == pages.end()) {
    auto slot = std::make_unique<PageSlot>(services, *set);
    return pages.emplace(variable.dataType, KeptPage{std::move(set), std::move(slot)})
        .first->second;
  }
  kept->second.set->replaceWith(std::move(*set));
  kept->second.slot->loadFrom(*kept->second.set);
  return kept->second;
}

VariableRecord HeadlessApply::save(const VariableRecord& variable) {
  KeptPage& page = pageFor(variable);
  PreviewPropertySet& set = *page.set;
  page.slot->save(set.holds(VariableRecords::kLoggingGroup));
  VariableRecord saved = VariableRecords::toRecord(variable.name, set, services.types);
  lines << ChangeReport::lines(variable, saved);
  return saved;
}

void HeadlessApply::visit(VariablesSession& session, int index, const VariableRecord& stored) {
  const VariableRecord saved = save(stored);
  if (!saved.sameAs(stored)) {
    session.put(index, saved);
  }
}

HeadlessApply::Opened HeadlessApply::open(const PageModule& module, QByteArray bytes,
                                          QString origin, VariablesSession::Settings settings) {
  // Made at the first variable, when the session's services are.
  std::optional<HeadlessApply> apply;
  Opened opened;
  opened.session = std::make_unique<VariablesSession>(
      module, std::move(bytes), std::move(origin), std::move(settings),
      [&apply](VariablesSession& session, int index, const VariableRecord& stored) {
        if (!apply) {
          apply.emplace(session.services(), session.text().header().enumerations);
        }
        apply->visit(session, index, stored);
      });
  if (apply) {
    opened.changes = apply->changes();
  }
  return opened;
}

}  // namespace zu::preview
