/*
 * Copies a wallet transaction's eight cells into a record by position; date and status are read as
 * text and not interpreted here.
 */
#include "models/data_invoice.h"

#include <nlohmann/json.hpp>

#include "models/row.h"

DataInvoice DataInvoice::fromList(const nlohmann::json& row) {
  DataInvoice r;
  r.no_faktur = cells::text(row, 0);
  r.tanggal_jam = cells::text(row, 1);
  r.mode_trx = cells::text(row, 2);
  r.item_trx = cells::text(row, 3);
  r.amount = cells::number(row, 4);
  r.paid_amount = cells::number(row, 5);
  r.biaya_trx = cells::number(row, 6);
  r.status = cells::text(row, 7);
  return r;
}
