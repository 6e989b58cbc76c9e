$p = Get-ComputerRestorePoint -ErrorAction SilentlyContinue | Sort-Object SequenceNumber | Select-Object -Last 1
if ($p) {
  $t = [Management.ManagementDateTimeConverter]::ToDateTime($p.CreationTime)
  [ordered]@{ when = $t.ToString('yyyy-MM-dd HH:mm'); age_min = [int]((Get-Date) - $t).TotalMinutes; desc = $p.Description } | ConvertTo-Json -Compress
} else {
  '{}'
}
