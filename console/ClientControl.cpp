#include "console/Quillmarsh.h"

void Quillmarsh::Login(std::int32_t) {}
void Quillmarsh::closeClient() {}
void Quillmarsh::FilterNonNumericInput(QWidget*) {}
void Quillmarsh::button7_Click() {}
void Quillmarsh::dataGridView1_CellDoubleClick(int, int) {}
void Quillmarsh::btnLoginAll_Click() {}
void Quillmarsh::button20_Click() {}
void Quillmarsh::btnClose_Click() {}
void Quillmarsh::btnSapXep_Click() {}
void Quillmarsh::btnUpdateSize_Click() {}
void Quillmarsh::btnLienHe_Click() {}
void Quillmarsh::fromLogin_TextChanged() {}
void Quillmarsh::toLogin_TextChanged() {}
void Quillmarsh::txtW_TextChanged() {}
void Quillmarsh::txtH_TextChanged() {}
void Quillmarsh::txtZone_TextChanged() {}
void Quillmarsh::loadClientSize() {}
