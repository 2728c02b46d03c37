#pragma once
// The dashboard: sales, receivables, purchases, payables, items, customers, cash, this month's
// figures, a two-year line chart, a pie of the five best-selling items and nine short lists. Read
// only; a new one (and a new load) each time it enters the main pane.
#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "screens/dashboard/dashboard_change_notifier.h"

class Dashboard : public Gtk::Box {
 public:
  Dashboard();
  // With a notifier made elsewhere (tests).
  explicit Dashboard(std::unique_ptr<DashboardChangeNotifier> notifier);
  ~Dashboard() override;

  DashboardChangeNotifier& notifier() { return *notifier_; }

 private:
  void build();
  void tema_berubah();

  std::string tema_;  // the theme the view was built in

  std::unique_ptr<DashboardChangeNotifier> notifier_;
};
