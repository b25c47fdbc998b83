#include "platform/clock.h"

#include "platform/time64.h"

namespace {

class CSystemClock final : public IClock {
 public:
  std::int64_t Now() const override { return Time64(); }

  bool LocalToTime(const SLocalTime& local, std::int64_t* seconds) const override {
    std::tm fields{};
    fields.tm_sec = local.second;
    fields.tm_min = local.minute;
    fields.tm_hour = local.hour;
    fields.tm_mday = local.day;
    fields.tm_mon = local.month - 1;
    fields.tm_year = local.year - 1900;
    fields.tm_isdst = -1;
    return MakeTime64(&fields, seconds);
  }
};

}  // namespace

const IClock& SystemClock() {
  static const CSystemClock clock;
  return clock;
}

std::string UtcText(std::int64_t seconds) {
  std::tm fields{};
  char text[64];
  if (!GmTime64(seconds, &fields) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &fields) == 0) {
    return "?";
  }
  return text;
}
