// The cost-type editor: creates a cost type or edits one of the opener's list.
#pragma once

#include <memory>
#include <vector>

#include "global/floating_editor_view.h"
#include "global/form/isian_view.h"
#include "models/biaya.h"
#include "screens/datamaster/ModalRoute/tambah_biaya.h"

class TambahBiaya : public MasterEditor<Biaya> {
 public:
  // `list_data`: the opener's cost types; `data_edit`: a blank record for a new cost type, else
  // a copy of the list's record at `index_edit`.
  TambahBiaya(Gtk::Widget& opener, std::shared_ptr<std::vector<Biaya>> list_data, bool data_baru, int index_edit,
              std::shared_ptr<Biaya> data_edit, EditorSender sender = gateway_sender());

  void simpan() override;
  const sidik::Rekam* rekam_sidik() const override { return &rekam_biaya(); }
  void load_data(std::shared_ptr<Biaya> record);
  void resetdata();

 private:
  void sukses();

  IsianTeks kode_{"Kode Biaya"}, nama_{"Nama Biaya"};
  IsianAngka budget_{"Budget Bulanan"};
  IsianTeks keterangan_{"Keterangan"};
};
