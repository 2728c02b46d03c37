/*
 * Builds the editor's form and carries one save from the typed values to the database. A save
 * gathers the fields, stops at a failed check, has the record and its batch prepared, adds the
 * fingerprint check and sends the result. The shared record and type list change only in the
 * callback of that send, and the panel closes after the stored fingerprint has been read back.
 */
#include "screens/dataroom/tambah_room_view.h"

#include "global/config.h"
#include "global/responsive.h"
#include "models/row.h"
#include "screens/dataroom/tambah_room.h"

// jenis_ is declared before record_ and so reads the parameter before it is moved from; kode_lama_
// is declared after record_ and reads the member. Another order of declarations would read an
// emptied pointer.
TambahRoom::TambahRoom(Gtk::Widget& opener, const std::string& jenis, std::shared_ptr<std::vector<TipeRoom>> tipe,
                       bool baru, std::shared_ptr<Room> record, EditorSender sender)
    : FloatingEditor(opener, std::make_unique<EditorChangeNotifier>(), {}),
      jenis_(baru ? jenis : record->jenis),
      tipe_list_(std::move(tipe)),
      baru_(baru),
      record_(std::move(record)),
      kode_lama_(baru ? "" : record_->kode),
      sender_(std::move(sender)),
      tipe_("Tipe Room", DaftarLookup{[this] { return semua_tipe_room(*tipe_list_); },
                                      [this](const std::string& teks) { return opsi_tipe_room(*tipe_list_, jenis_, teks); },
                                      true, true}) {
  set_judul((baru_ ? "TAMBAH " : "EDIT ") + cells::upper(jenis_));
  const int gap = static_cast<int>(defaultPadding(opener));
  auto& isi = badan_form(gap);
  for (IsianForm* f : std::initializer_list<IsianForm*>{&tipe_, &nomor_, &keterangan_}) isi.pack_start(*f, false, false);
  enter_berurutan({&tipe_.entry(), &nomor_.entry(), &keterangan_.entry()});
  if (!baru_) {
    tipe_.set_nilai(record_->tipe);
    nomor_.set_nilai(record_->nomor);
    keterangan_.set_nilai(record_->keterangan);
  }
  tipe_.entry().grab_focus();
}

void TambahRoom::simpan() {
  tipe_.lepas_fokus();  // a type typed and saved with F8 at once is matched as on leaving the field
  const IsianRoom isian{jenis_, tipe_.nilai(), tipe_.tidak_ada(), nomor_.nilai(), keterangan_.nilai()};
  if (std::string why = periksa_room(isian); !why.empty()) {
    nomor_.set_pesan(why);
    nomor_.entry().grab_focus();
    return;
  }
  nomor_.set_pesan("");
  SimpanRoom s = siapkan_simpan_room(*record_, isian, baru_, kode_lama_, kode_cabang);
  // Looked up under the old code, since the number just typed may give the room another one;
  // without an entry it stays empty.
  const std::string sidik = peta_sidik && peta_sidik->count(kode_lama_) ? peta_sidik->at(kode_lama_) : "";
  sql::Batch b = batch_simpan_room(s, baru_, kode_lama_, sidik, jawaban_hilang_);
  kirim_simpan(sender_, std::move(b), true, [this, s] {
    if (s.tipe_baru) tipe_list_->push_back(*s.tipe_baru);
    *record_ = s.room;
    // the plan keeps the room as stored now for its next edit (unread: the old one, refused)
    sidik::baca(sender_, rekam_room(), s.room.kode,
                lifetime().guard([this, kode = s.room.kode](std::optional<std::string> dibaca) {
                  // Filed under the new code, where the next edit looks it up; the panel closes
                  // with or without a result.
                  if (dibaca && peta_sidik) (*peta_sidik)[kode] = *dibaca;
                  close(true);
                }));
  });
}
