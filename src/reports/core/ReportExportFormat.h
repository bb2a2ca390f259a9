#pragma once

// The export formats, numbered as callers pass them.
enum class ReportExportFormat : int { Text = 8, Word = 14, Excel = 22, Pdf = 31 };
