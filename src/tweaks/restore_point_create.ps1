$k = 'HKLM:\SOFTWARE\Microsoft\Windows NT\CurrentVersion\SystemRestore'
$old = (Get-ItemProperty -Path $k -Name SystemRestorePointCreationFrequency -ErrorAction SilentlyContinue).SystemRestorePointCreationFrequency
New-ItemProperty -Path $k -Name SystemRestorePointCreationFrequency -Value 0 -PropertyType DWord -Force | Out-Null
try {
  Enable-ComputerRestore -Drive "$env:SystemDrive\" -ErrorAction SilentlyContinue
  Checkpoint-Computer -Description 'VQ Control - antes de optimizar' -RestorePointType MODIFY_SETTINGS -ErrorAction Stop
  @{ ok = $true } | ConvertTo-Json -Compress
} catch {
  [ordered]@{ ok = $false; err = $_.Exception.Message } | ConvertTo-Json -Compress
} finally {
  if ($null -eq $old) {
    Remove-ItemProperty -Path $k -Name SystemRestorePointCreationFrequency -ErrorAction SilentlyContinue
  } else {
    New-ItemProperty -Path $k -Name SystemRestorePointCreationFrequency -Value $old -PropertyType DWord -Force | Out-Null
  }
}
