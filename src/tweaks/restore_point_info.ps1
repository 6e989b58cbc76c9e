$p = Get-ComputerRestorePoint -ErrorAction SilentlyContinue -ErrorVariable failed | Sort-Object SequenceNumber | Select-Object -Last 1
if ($p) {
  $t = [Management.ManagementDateTimeConverter]::ToDateTime($p.CreationTime)
  [ordered]@{ when = $t.ToString('yyyy-MM-dd HH:mm'); age_min = [int]((Get-Date) - $t).TotalMinutes; desc = $p.Description } | ConvertTo-Json -Compress
} elseif ($failed) {
  # Windows could not list its points: that is not the same as a PC without any.
  [ordered]@{ err = [string]$failed[0].Exception.Message } | ConvertTo-Json -Compress
} else {
  '{}'
}
