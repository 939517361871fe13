#include "console/Quillmarsh.h"

void Quillmarsh::btnAdd_Click() {}
void Quillmarsh::btnEdit_Click() {}
void Quillmarsh::btnRemove_Click() {}
void Quillmarsh::saveAccount() {}
void Quillmarsh::dataGridView1_CellClick(int, int) {}
void Quillmarsh::hidePass_CheckedChanged() {}
void Quillmarsh::loadAccounts() {}
